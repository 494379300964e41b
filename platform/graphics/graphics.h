// The graphics library of the emulated PC: adapters, modes, two pages, palettes, primitives,
// image capture and the default 8 x 8 font. Every operation clips to the screen, so no
// coordinate, size or image buffer can make it touch memory outside the adapter's pages.
#pragma once

#include <cstddef>
#include <cstdint>

// Driver numbers, as detection reports them and initgraph takes them.
enum GraphDriver : int {
    DETECT = 0,
    CGA = 1,
    MCGA = 2,
    EGA = 3,
    EGA64 = 4,
    EGAMONO = 5,
    IBM8514 = 6,
    HERCMONO = 7,
    ATT400 = 8,
    VGA = 9,
};

// clang-format off
// Mode numbers of each driver (see docs/graphics.md for the full table).
enum GraphMode : int {
    CGAC0 = 0, CGAC1 = 1, CGAC2 = 2, CGAC3 = 3, CGAHI = 4,        // CGA: 320x200x4 palettes 0-3, 640x200x2
    MCGAC0 = 0, MCGAC1 = 1, MCGAC2 = 2, MCGAC3 = 3, MCGAMED = 4, MCGAHI = 5,  // MCGAHI: 640x480x2
    EGALO = 0, EGAHI = 1,                                         // 640x200x16, 640x350x16 (two pages)
    EGA64LO = 0, EGA64HI = 1,                                     // 640x200x16, 640x350x4
    EGAMONOHI = 0,                                                // 640x350x2
    HERCMONOHI = 0,                                               // 720x348x2, two pages
    ATT400C0 = 0, ATT400C1 = 1, ATT400C2 = 2, ATT400C3 = 3, ATT400MED = 4, ATT400HI = 5,  // HI: 640x400x2
    VGALO = 0, VGAMED = 1, VGAHI = 2,                             // 640x200x16, 640x350x16 (two pages), 640x480x16
    IBM8514LO = 0,
};
// clang-format on

// graphresult codes.
enum GraphError : int {
    grOk = 0,
    grNoInitGraph = -1,    // graphics not started
    grNotDetected = -2,    // no adapter that can run the requested driver
    grFileNotFound = -3,   // driver not linked and its driver file is not in the driver directory
    grInvalidDriver = -4,  // the driver file is not a valid driver
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,  // mode number not offered by the driver
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidPage = -15,  // page not offered in the current mode
};

enum LineStyle : int { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum LineWidth : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum FillStyle : int { EMPTY_FILL = 0, SOLID_FILL = 1, USER_FILL = 12 };
enum PutMode : int { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
enum TextJustify : int { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum TextFont : int { DEFAULT_FONT = 0 };
enum TextDirection : int { HORIZ_DIR = 0 };

struct FillSettings {
    int pattern;  // FillStyle
    int color;
};

// A linked driver, handed to registerdriver so that initgraph never looks for a driver file.
struct GraphicsDriverImage;
extern const GraphicsDriverImage cga_driver;      // CGA, MCGA and AT&T 400-line
extern const GraphicsDriverImage ega_vga_driver;  // EGA (all kinds) and VGA
extern const GraphicsDriverImage herc_driver;     // Hercules

// Returns the driver number it registered, or a negative graphresult code.
int registerdriver(const GraphicsDriverImage* driver);
void detectgraph(int* driver, int* mode);
// path: directory searched for driver files of drivers that were not registered.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();  // last error code, then reset to grOk
const char* grapherrormsg(int code);
void setgraphmode(int mode);
int getgraphmode();
void closegraph();

int getmaxx();
int getmaxy();
int getmaxcolor();

void setactivepage(int page);
void setvisualpage(int page);
void cleardevice();

void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();
// EGA/VGA: palette register `entry` (0-15) takes a 6-bit colour value. CGA 4-colour modes: entry 0 sets
// the background register (a colour 0-15). Other adapters ignore it.
void setpalette(int entry, int value);

void setlinestyle(int style, unsigned pattern, int thickness);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);

void setfillstyle(int pattern, int color);
void setfillpattern(const uint8_t* pattern8, int color);
void getfillsettings(FillSettings* info);
void floodfill(int x, int y, int border);

unsigned getpixel(int x, int y);
void putpixel(int x, int y, int color);

// The buffer begins with its own width and height, so putimage needs nothing else to draw it back.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buffer);
void putimage(int left, int top, const void* buffer, int op);

void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* text);
int textheight(const char* text);
int textwidth(const char* text);

// Platform side: the adapter back to power-on (text mode, no driver registered, pages cleared). The
// BIOS data area's video mode byte is the BIOS's own: bios_reset.
void graphics_reset();
