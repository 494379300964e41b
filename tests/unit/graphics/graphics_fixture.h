// A started graphics mode for each test, and readable views of the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "support/fixture.h"

class GraphicsTest : public TessaroTest {
  protected:
    // Starts `driver` in `mode` with the three linked drivers registered.
    static void start(int driver, int mode, Machine machine = Machine::vga) {
        machine_options.machine = machine;
        registerdriver(&cga_driver);
        registerdriver(&ega_vga_driver);
        registerdriver(&herc_driver);
        int d = driver;
        int m = mode;
        initgraph(&d, &m, "");
        ASSERT_EQ(graphresult(), grOk) << "driver " << driver << " mode " << mode;
    }

    // The pixels of row y from x0 to x1 of the active page, one digit (or letter) per colour.
    static std::string row(int y, int x0, int x1) {
        std::string out;
        for (int x = x0; x <= x1; ++x)
            out += "0123456789ABCDEF"[getpixel(x, y) & 15];
        return out;
    }

    // The pixels of column x from y0 to y1.
    static std::string column(int x, int y0, int y1) {
        std::string out;
        for (int y = y0; y <= y1; ++y)
            out += "0123456789ABCDEF"[getpixel(x, y) & 15];
        return out;
    }

    // How many pixels of the active page hold `color`.
    static long count(unsigned color) {
        long n = 0;
        for (int y = 0; y <= getmaxy(); ++y) {
            for (int x = 0; x <= getmaxx(); ++x)
                n += getpixel(x, y) == color;
        }
        return n;
    }
};
