// platform_reset brings every platform global back to power-on: each case dirties one and checks
// that the reset undid it, so a global added without its reset shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/devices/printer_ports.h"
#include "platform/devices/random.h"
#include "platform/formats/png_file.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/poll.h"
#include "platform/recording/trace.h"
#include "platform/recording/wav_recorder.h"
#include "platform/services/bios.h"
#include "platform/services/dos_files.h"
#include "platform/services/keyboard_services.h"
#include "support/fixture.h"
#include "support/test_host.h"

namespace {

void ignore_mouse(uint16_t, uint16_t, uint16_t, uint16_t) {}

bool timer_ran = false;
void note_timer() {
    timer_ran = true;
}

// Keeps the pages printed rather than delivering them.
class PageKeeper : public TestHost {
  public:
    PrintDelivery page_printed(int, const PrinterPage& page) override {
        pages.push_back(page);
        return PrintDelivery{};
    }
    std::vector<PrinterPage> pages;
};

class PlatformResetTest : public TessaroTest {
  protected:
    PageKeeper host_;
};

TEST_F(PlatformResetTest, EveryGlobalGoesBackToPowerOn) {
    const int first_random = random_next();
    struct Case {
        const char* global;
        std::function<void()> dirty;
        std::function<bool()> at_power_on;
    };
    const std::string trace_path = temp_path("trace.jsonl").string();
    const std::string wav_path = temp_path("sound.wav").string();
    const std::string pictures = temp_dir().string();
    const Case cases[] = {
        {"host", [&] { host_install(&host_); }, [] { return installed_host() == nullptr; }},
        {"machine options",
         [] {
             machine_options.machine = Machine::cga;
             machine_options.mouse_driver = false;
             machine_options.has_seed = true;
             machine_options.speed = DrawSpeed::fast;
         },
         [] {
             const MachineOptions power_on;
             return machine_options.machine == power_on.machine &&
                    machine_options.mouse_driver == power_on.mouse_driver &&
                    machine_options.has_seed == power_on.has_seed && machine_options.speed == power_on.speed;
         }},
        {"trace", [&] { trace_open(trace_path); }, [] { return !trace_enabled(); }},
        {"recorder", [&] { wav_recorder_open(wav_path); }, [] { return !wav_recorder_active(); }},
        {"printer ports",
         [] {
             printer_port_output[0] = PortOutput::bytes;
             printer_port_output[1] = PortOutput::bytes;
         },
         [] {
             return printer_port_output[0] == PortOutput::printer &&
                    printer_port_output[1] == PortOutput::printer;
         }},
        {"printer sheets",
         [&] {
             host_install(&host_);
             bios_print_char(0, 'I');  // on the sheet, which has not come out
         },
         [&] {
             // The form feed brings out a bare sheet.
             if (printer_outcome(0).bytes != 0) return false;
             host_install(&host_);
             bios_print_char(0, 0x0C);
             host_install(nullptr);
             if (host_.pages.size() != 1) return false;
             const PrinterPage& page = host_.pages.back();
             return std::all_of(page.rows.begin(), page.rows.end(), [](const std::vector<uint8_t>& row) {
                 return std::count(row.begin(), row.end(), uint8_t{1}) == 0;
             });
         }},
        {"graphics",
         [] {
             registerdriver(&ega_vga_driver);
             int driver = VGA, mode = VGAMED;
             initgraph(&driver, &mode, "");
         },
         [] {
             // Text mode, and no driver registered any more: starting one fails.
             if (video_visible_frame().width != 0) return false;
             int driver = VGA, mode = VGAMED;
             initgraph(&driver, &mode, "");
             const bool refused = graphresult() != grOk;
             closegraph();
             return refused;
         }},
        {"BIOS data", [] { bios_set_video_mode(0x13); }, [] { return bios_video_mode() == 3; }},
        {"clock",
         [] {
             delay(250);
             clock_charge_draw(100);
         },
         [] { return clock_us() == 0 && clock_idle_since_last_poll(); }},
        {"clock's timer",
         [] {
             timer_ran = false;
             clock_set_timer(1'000, note_timer);
         },
         [] {
             delay(10);
             return !timer_ran;
         }},
        {"key buffer",
         [] {
             keyboard_push(0, 0x48);
             dos_read_key();  // the leading 0 handed out, the scan code owed
         },
         [] { return keyboard_empty() && !keyboard_lead_given(); }},
        {"mouse driver",
         [] {
             MouseRegs regs;
             int33(regs);  // a reset: the driver keeps the video mode it found
             mouse_driver_buttons(0x05);
             regs = MouseRegs{};
             regs.ax = 12;
             regs.cx = 0xFF;
             regs.handler = ignore_mouse;
             int33(regs);
             regs = MouseRegs{};
             regs.ax = 1;
             int33(regs);
         },
         [] {
             return !mouse_handler_installed() && !mouse_pointer_visible() &&
                    mouse_driver_reset_mode() == no_reset_yet && mouse_driver_held_buttons() == 0;
         }},
        {"pending mouse events",
         [&] {
             host_.then({TestHost::button(0, true, 5, 5), TestHost::button(0, false, 5, 5)});
             host_install(&host_);
             dos_idle();  // the press reaches the driver, the release waits
         },
         [] {
             // Without a host, a wait on the mouse ends at once unless an event was still waiting.
             try {
                 dos_idle();
             } catch (const InputEnded&) {
                 return true;
             }
             return false;
         }},
        {"speaker",
         [] {
             kit_set_frequency(440);
             kit_speaker(1);
         },
         [] { return !speaker_state().on && speaker_state().divisor == 0; }},
        {"PCX display type", [] { kit_pcx_set_display(5); },
         [] {
             // A palette read for type 5 loads only while type 5 is the current one.
             uint8_t palette[pcx_palette_buffer_size] = {5, 17};
             return kit_pcx_set_palette(palette) != 0;
         }},
        {"music player",
         // Octave, tempo and background mode changed, and a note left playing from the timer.
         [] { kit_play("O7T255MBC1"); },
         [] {
             // Octave 4, tempo 120, in the foreground and with nothing to wait for: a quarter A of
             // octave 4 lasts half a second from clock 0.
             return kit_play("A4") == 0 && clock_us() == 500'000 && speaker_state().divisor == 1193280 / 880;
         }},
        {"DOS files", [&] { dos_set_directory(pictures); }, [] { return dos_directory() == "."; }},
        {"DOS listing folder", [] { dos_set_listing_folder("/kept"); },
         [] { return dos_listing_folder().empty(); }},
        {"random numbers",
         [] {
             random_seed(99);
             random_next();
         },
         [first_random] { return random_next() == first_random; }},
    };
    for (const Case& c : cases) {
        platform_reset();
        c.dirty();
        platform_reset();
        EXPECT_TRUE(c.at_power_on()) << c.global << " survived platform_reset";
    }
}

}  // namespace
