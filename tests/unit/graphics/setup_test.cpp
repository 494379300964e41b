// Detection, driver start-up and its failures, mode changes, pages and the BIOS mode byte.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "graphics_fixture.h"
#include "platform/graphics/video.h"
#include "platform/platform.h"
#include "platform/services/bios.h"
#include "platform/services/dos_files.h"

namespace {

// Follows a graphics session from detection through driver registration and initgraph to mode
// changes, pages and closegraph. The machine is chosen in machine_options before a start, because
// it decides which adapter is found and which drivers may run. Outcomes are read through
// graphresult, which clears the code as it returns it, so a test reads it straight after the call
// it judges. A visible frame of width 0 stands for text mode, and the BIOS mode byte shows whether
// entering and leaving graphics kept it in step.
struct Detection {
    Machine machine;
    int driver;
    int mode;
};

TEST_F(GraphicsTest, DetectionReportsTheMachinesAdapterInItsHighestMode) {
    const Detection cases[] = {
        {Machine::vga, VGA, VGAHI},
        {Machine::ega, EGA, EGAHI},
        {Machine::ega64, EGA64, EGA64HI},
        {Machine::egamono, EGAMONO, EGAMONOHI},
        {Machine::cga, CGA, CGAHI},
        {Machine::mcga, MCGA, MCGAHI},
        {Machine::herc, HERCMONO, HERCMONOHI},
        {Machine::att, ATT400, ATT400HI},
        {Machine::ibm8514, IBM8514, IBM8514LO},
    };
    for (const Detection& c : cases) {
        machine_options.machine = c.machine;
        // The odd starting values make an output that detectgraph failed to write show up in the
        // comparisons.
        int driver = -100;
        int mode = -100;
        detectgraph(&driver, &mode);
        EXPECT_EQ(driver, c.driver) << static_cast<int>(c.machine);
        EXPECT_EQ(mode, c.mode) << static_cast<int>(c.machine);
        EXPECT_EQ(graphresult(), grOk);
    }
}

TEST_F(GraphicsTest, NoAdapterIsReportedInTheDriverAndTheResult) {
    machine_options.machine = Machine::none;
    int driver = VGA;
    int mode = VGAHI;
    detectgraph(&driver, &mode);
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(graphresult(), grNotDetected);
    EXPECT_EQ(graphresult(), grOk) << "graphresult resets the code";

    // With the driver registered, the failure below can only come from the missing adapter, not
    // from a missing driver.
    registerdriver(&ega_vga_driver);
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grNotDetected);
    EXPECT_EQ(video_visible_frame().width, 0);
}

TEST_F(GraphicsTest, DetectStartsTheDetectedModeAndReportsIt) {
    registerdriver(&ega_vga_driver);
    // DETECT asks initgraph to run the detection itself and to write the driver and mode it chose
    // back through the pointers.
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
}

// Which drivers each adapter runs: every other pairing is refused as not detected.
TEST_F(GraphicsTest, EachMachineRunsExactlyItsCompatibleDrivers) {
    struct Runs {
        Machine machine;
        // The drivers that initgraph must accept on this machine; the rest of the list below must
        // give grNotDetected.
        std::vector<int> drivers;
    };
    const Runs table[] = {
        {Machine::vga, {VGA, EGA, EGA64, MCGA, CGA}},
        {Machine::ega, {EGA, EGA64, CGA}},
        {Machine::ega64, {EGA64, CGA}},
        {Machine::egamono, {EGAMONO}},
        {Machine::mcga, {MCGA, CGA}},
        {Machine::cga, {CGA}},
        {Machine::herc, {HERCMONO}},
        {Machine::att, {ATT400, CGA}},
        {Machine::none, {}},
    };
    const int all[] = {CGA, MCGA, EGA, EGA64, EGAMONO, HERCMONO, ATT400, VGA};
    for (const Runs& r : table) {
        for (int driver : all) {
            // Each pairing begins from a reset platform. The three driver images are then
            // registered again, so a refusal speaks about the adapter and not about a driver file
            // that could not be found.
            platform_reset();
            machine_options.machine = r.machine;
            registerdriver(&cga_driver);
            registerdriver(&ega_vga_driver);
            registerdriver(&herc_driver);
            // initgraph may write through its pointers, so it gets copies and the loop variable
            // stays intact. Mode 0 is one that each listed driver accepts.
            int d = driver;
            int m = 0;
            initgraph(&d, &m, "");
            const bool runs = std::find(r.drivers.begin(), r.drivers.end(), driver) != r.drivers.end();
            EXPECT_EQ(graphresult(), runs ? grOk : grNotDetected)
                << "machine " << static_cast<int>(r.machine) << " driver " << driver;
        }
    }
}

TEST_F(GraphicsTest, RegisteringReportsTheDriverAndRefusesStrangers) {
    EXPECT_EQ(registerdriver(&cga_driver), CGA);
    // One image can serve several drivers but reports a single number: this one also runs VGA, yet
    // answers EGA.
    EXPECT_EQ(registerdriver(&ega_vga_driver), EGA);
    EXPECT_EQ(registerdriver(&herc_driver), HERCMONO);
    EXPECT_EQ(registerdriver(nullptr), grInvalidDriver);
    // This pointer is not null, but it leads to an object of another type. registerdriver has to
    // turn it down as well, not just the null pointer above.
    const GraphicsDriverImage* stranger = reinterpret_cast<const GraphicsDriverImage*>(&machine_options);
    EXPECT_EQ(registerdriver(stranger), grInvalidDriver);
}

// Makes a temporary directory the current DOS directory, so that the driver files initgraph finds
// are the ones a test puts there with make_file.
class DriverFileTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        dir_ = temp_dir();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on in the
        // wrong directory.
        ASSERT_TRUE(dos_set_directory(dir_.string()));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next initgraph looks for it.
    void make_file(const char* name) { std::ofstream(dir_ / name) << "not a driver"; }

    // Starts mode 0 of a driver and returns the result code, which also clears it for the next
    // call. It registers nothing itself, so a test may register a driver first and use it all the
    // same.
    static int start_unregistered(int driver, Machine machine) {
        machine_options.machine = machine;
        int d = driver;
        int m = 0;
        initgraph(&d, &m, "");
        return graphresult();
    }

    std::filesystem::path dir_;
};

// A driver not registered is looked for as a file; a file that is there is not a driver we can load.
TEST_F(DriverFileTest, UnregisteredDriversAreLookedForAsFiles) {
    EXPECT_EQ(start_unregistered(VGA, Machine::vga), grFileNotFound);
    EXPECT_EQ(start_unregistered(IBM8514, Machine::ibm8514), grFileNotFound);
    // The lower-case name has to be found just like the upper-case one below, and this one file
    // answers for both the VGA and the EGA driver.
    make_file("egavga.drv");
    make_file("IBM8514.DRV");
    EXPECT_EQ(start_unregistered(VGA, Machine::vga), grInvalidDriver);
    EXPECT_EQ(start_unregistered(EGA, Machine::ega), grInvalidDriver);
    EXPECT_EQ(start_unregistered(IBM8514, Machine::ibm8514), grInvalidDriver);
    EXPECT_EQ(start_unregistered(CGA, Machine::cga), grFileNotFound) << "CGA.DRV is not there";
    EXPECT_EQ(video_visible_frame().width, 0) << "no failure leaves text mode";
}

TEST_F(DriverFileTest, RegisteringMakesTheFileUnnecessary) {
    // No file is created here, so success shows that a registered driver is used without looking
    // at the disk.
    registerdriver(&herc_driver);
    EXPECT_EQ(start_unregistered(HERCMONO, Machine::herc), grOk);
    EXPECT_EQ(getmaxx(), 719);
}

TEST_F(GraphicsTest, ModesOutsideTheDriverAndBadDriverNumbersAreRefused) {
    registerdriver(&ega_vga_driver);
    registerdriver(&cga_driver);
    struct Refusal {
        int driver;
        int mode;
        int code;
    };
    // Bad modes and bad drivers give different codes, and so do the two bad drivers: -2 is not
    // detected while 99 is invalid. The low bits of 1 << 30 are zero, so a mode number cut to 16
    // bits would pass as mode 0.
    const Refusal cases[] = {
        {VGA, 3, grInvalidMode},  {VGA, -1, grInvalidMode},      {CGA, 5, grInvalidMode},
        {EGA, 2, grInvalidMode},  {MCGA, 6, grInvalidMode},      {-2, 0, grNotDetected},
        {99, 0, grInvalidDriver}, {VGA, 1 << 30, grInvalidMode},
    };
    for (const Refusal& c : cases) {
        int d = c.driver;
        int m = c.mode;
        initgraph(&d, &m, "");
        EXPECT_EQ(graphresult(), c.code) << c.driver << "/" << c.mode;
        // A refused start must leave the screen in text mode.
        EXPECT_EQ(video_visible_frame().width, 0);
    }
    // Null pointers give an error code of their own and must not be followed.
    initgraph(nullptr, nullptr, "");
    EXPECT_EQ(graphresult(), grError);
}

// What one mode must report once started. Colours and pages are counts, so the highest valid
// colour and page are one less; the test uses the page count itself as the first invalid page
// number.
struct ModeFacts {
    int driver;
    int mode;
    Machine machine;
    int width;
    int height;
    int colors;
    int pages;
    int bios;  // -1: left as it was
};

// Rows pair a driver with its own adapter rather than with a compatible one. The EGA64 rows differ
// from the EGA ones of the same size: one page instead of two, and at 350 lines four colours
// instead of sixteen.
const ModeFacts mode_table[] = {
    {CGA, CGAC0, Machine::cga, 320, 200, 4, 1, 0x04},
    {CGA, CGAC3, Machine::cga, 320, 200, 4, 1, 0x04},
    {CGA, CGAHI, Machine::cga, 640, 200, 2, 1, 0x06},
    {MCGA, MCGAC1, Machine::mcga, 320, 200, 4, 1, 0x04},
    {MCGA, MCGAMED, Machine::mcga, 640, 200, 2, 1, 0x06},
    {MCGA, MCGAHI, Machine::mcga, 640, 480, 2, 1, 0x11},
    {EGA, EGALO, Machine::ega, 640, 200, 16, 2, 0x0E},
    {EGA, EGAHI, Machine::ega, 640, 350, 16, 2, 0x10},
    {EGA64, EGA64LO, Machine::ega64, 640, 200, 16, 1, 0x0E},
    {EGA64, EGA64HI, Machine::ega64, 640, 350, 4, 1, 0x10},
    {EGAMONO, EGAMONOHI, Machine::egamono, 640, 350, 2, 1, 0x0F},
    {HERCMONO, HERCMONOHI, Machine::herc, 720, 348, 2, 2, -1},
    {ATT400, ATT400C2, Machine::att, 320, 200, 4, 1, 0x04},
    {ATT400, ATT400MED, Machine::att, 640, 200, 2, 1, 0x06},
    {ATT400, ATT400HI, Machine::att, 640, 400, 2, 1, 0x40},
    {VGA, VGALO, Machine::vga, 640, 200, 16, 2, 0x0E},
    {VGA, VGAMED, Machine::vga, 640, 350, 16, 2, 0x10},
    {VGA, VGAHI, Machine::vga, 640, 480, 16, 1, 0x12},
};

TEST_F(GraphicsTest, EveryModeHasItsSizeColoursPagesAndBiosMode) {
    for (const ModeFacts& f : mode_table) {
        SCOPED_TRACE(testing::Message() << "driver " << f.driver << " mode " << f.mode);
        platform_reset();
        // The monochrome adapters start in text mode 7, the others in mode 3. The same value is
        // expected again after closegraph, and during graphics where the table gives no BIOS
        // number.
        const uint8_t text_mode = f.machine == Machine::herc || f.machine == Machine::egamono ? 7 : 3;
        machine_options.machine = f.machine;
        EXPECT_EQ(bios_video_mode(), text_mode);
        start(f.driver, f.mode, f.machine);
        EXPECT_EQ(getmaxx(), f.width - 1);
        EXPECT_EQ(getmaxy(), f.height - 1);
        EXPECT_EQ(getmaxcolor(), f.colors - 1);
        EXPECT_EQ(getgraphmode(), f.mode);
        EXPECT_EQ(bios_video_mode(), f.bios < 0 ? text_mode : f.bios);
        const VideoFrame frame = video_visible_frame();
        EXPECT_EQ(frame.width, f.width);
        EXPECT_EQ(frame.height, f.height);
        // Stops here on a null pointer, because the pixels are read directly further down.
        ASSERT_NE(frame.pixels, nullptr);

        // The last pixel of each page is there to be drawn; a third page never is.
        for (int page = 0; page < f.pages; ++page) {
            setactivepage(page);
            putpixel(f.width - 1, f.height - 1, 1);
            EXPECT_EQ(getpixel(f.width - 1, f.height - 1), 1u);
        }
        // Returns to page 0 before the refusals, so the final putpixel can show that they did not
        // move the active page. The result code also confirms that the loop above raised no error.
        setactivepage(0);
        EXPECT_EQ(graphresult(), grOk);
        // Pages count from 0, so the page count is the first number past the end: 2 where a mode
        // has pages 0 and 1.
        setactivepage(f.pages);
        EXPECT_EQ(graphresult(), grInvalidPage);
        setvisualpage(f.pages);
        EXPECT_EQ(graphresult(), grInvalidPage);
        setactivepage(-1);
        EXPECT_EQ(graphresult(), grInvalidPage);
        putpixel(0, 0, 1);
        EXPECT_EQ(video_visible_frame().pixels[0], 1) << "page 0 stayed active and visible";

        closegraph();
        EXPECT_EQ(bios_video_mode(), text_mode);
        EXPECT_EQ(video_visible_frame().width, 0);
        EXPECT_EQ(video_visible_frame().pixels, nullptr);
    }
}

TEST_F(GraphicsTest, CloseGraphGivesBackTheTextModeInForceBefore) {
    // 40-column colour text, then a mode the BIOS has no number for.
    for (const Machine machine : {Machine::vga, Machine::herc}) {
        platform_reset();
        machine_options.machine = machine;
        // Mode 1 is the starting text mode of neither machine, so a closegraph that merely set the
        // default, 3 or 7, would fail.
        bios_set_video_mode(1);
        const int driver = machine == Machine::vga ? VGA : HERCMONO;
        start(driver, machine == Machine::vga ? VGAMED : HERCMONOHI, machine);
        // Setting a mode while already in graphics must not replace the remembered text mode with
        // a graphics one.
        setgraphmode(getgraphmode());
        closegraph();
        EXPECT_EQ(bios_video_mode(), 1) << "driver " << driver;
    }
}

TEST_F(GraphicsTest, PagesAreDrawnAndShownApart) {
    start(EGA, EGAHI, Machine::ega);
    setactivepage(1);
    putpixel(5, 5, 9);
    // Pixels lie row by row, 640 to a row, so the point (5, 5) is element 5 * 640 + 5 = 3205.
    EXPECT_EQ(video_visible_frame().pixels[5 * 640 + 5], 0) << "page 0 is still the one shown";
    setvisualpage(1);
    EXPECT_EQ(video_visible_frame().pixels[5 * 640 + 5], 9);
    setactivepage(0);
    EXPECT_EQ(getpixel(5, 5), 0u);
    cleardevice();
    setvisualpage(1);
    EXPECT_EQ(video_visible_frame().pixels[5 * 640 + 5], 9) << "cleardevice clears only the active page";
}

TEST_F(GraphicsTest, SetGraphModeClearsAndResetsTheDrawingSettings) {
    start(CGA, CGAC3, Machine::cga);
    // These settings are moved away from their defaults so that a reset skipped by setgraphmode
    // shows up below.
    setcolor(1);
    setbkcolor(9);
    setfillstyle(EMPTY_FILL, 2);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    bar(0, 0, 10, 10);
    putpixel(319, 199, 3);

    setgraphmode(CGAC1);
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(getgraphmode(), CGAC1);
    EXPECT_EQ(getpixel(319, 199), 0u);
    // The drawing colour returns to the highest of the mode, 3 with four colours, and the fill
    // colour does the same.
    EXPECT_EQ(getcolor(), 3);
    EXPECT_EQ(getbkcolor(), 0);
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.color, 3);
    // Back to 8 from the 32 of size 4.
    EXPECT_EQ(textheight("H"), 8);
    // Row 5 would show gaps if the dashed style had survived, and row 4 would be lit if the thick
    // width had.
    line(0, 5, 15, 5);
    EXPECT_EQ(row(5, 0, 16), "33333333333333330") << "solid, normal width again";
    EXPECT_EQ(row(4, 0, 16), "00000000000000000");
    outtextxy(100, 100, "I");
    EXPECT_EQ(getpixel(101, 100), 3u) << "left and top justified again";

    setgraphmode(CGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(bios_video_mode(), 0x06);
    // The refused number comes after a successful change, so keeping CGAHI also shows that the old
    // mode is neither closed nor restarted.
    setgraphmode(7);
    EXPECT_EQ(graphresult(), grInvalidMode);
    EXPECT_EQ(getgraphmode(), CGAHI) << "a refused mode changes nothing";
}

TEST_F(GraphicsTest, TextModeRefusesEveryDrawingCallHarmlessly) {
    int driver = VGA;
    int mode = VGAHI;
    // No start has been made, so the screen is still in text mode. The calls below have to return
    // without drawing and leave grNoInitGraph behind.
    line(0, 0, 100, 100);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    bar(0, 0, 10, 10);
    floodfill(1, 1, 0);
    putpixel(1, 1, 1);
    outtextxy(0, 0, "TEXT");
    setactivepage(1);
    setpalette(0, 1);
    // Zero-filled so that putimage is handed defined bytes even though getimage is refused and may
    // write nothing.
    uint8_t buffer[64] = {};
    getimage(0, 0, 2, 2, buffer);
    putimage(0, 0, buffer, COPY_PUT);
    EXPECT_EQ(getpixel(1, 1), 0u);
    // Without graphics the mode query returns the error code itself as its value.
    EXPECT_EQ(getgraphmode(), grNoInitGraph);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    // Closing without an open mode has to be harmless too.
    closegraph();
    EXPECT_EQ(video_visible_frame().width, 0);
    registerdriver(&ega_vga_driver);
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk) << "and graphics starts normally afterwards";
}

TEST_F(GraphicsTest, ErrorMessagesExistForEveryCode) {
    // Error codes run downwards from grOk, hence the decrement. Code 1 lies outside that range,
    // and a known code must not share its text.
    for (int code = grOk; code >= grInvalidPage; --code) {
        ASSERT_NE(grapherrormsg(code), nullptr);
        EXPECT_STRNE(grapherrormsg(code), grapherrormsg(1)) << code;
    }
}

TEST_F(GraphicsTest, DrawingOnTheVisiblePageChangesTheGeneration) {
    start(VGA, VGAMED);
    // Only a change of the number matters, not its size. It is read again before each step so that
    // one step cannot hide behind another.
    uint64_t before = video_generation();
    putpixel(1, 1, 2);
    EXPECT_NE(video_generation(), before);
    setactivepage(1);
    // Read after setactivepage, so that the comparison covers the drawing on the hidden page
    // alone.
    before = video_generation();
    bar(0, 0, 50, 50);
    EXPECT_EQ(video_generation(), before) << "page 1 is not on screen";
    setvisualpage(1);
    EXPECT_NE(video_generation(), before);
    before = video_generation();
    // A palette change alters the picture without touching a pixel, so it has to count as well.
    setpalette(3, 9);
    EXPECT_NE(video_generation(), before);
}

}  // namespace
