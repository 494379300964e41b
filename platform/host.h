// The interface between the emulated PC and whatever gives it a screen, input, sound and a way out
// to the world, the way a game engine's backend interface is: the platform hands the host a view of
// the machine (the visible page and palette, the pointer, the time and the next deadline) and gets
// back input events and the time the emulated clock may advance to; it hands the host its outputs
// (printed pages, a port's raw bytes, DOS text, the end of the run), which the host delivers or keeps
// back. This header is the interface; the types it passes have headers of their own, and those
// headers together are the contract docs/architecture.md lists. A host includes them and nothing
// else of the platform's workings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/devices/print_delivery.h"
#include "platform/devices/printer_page.h"
#include "platform/graphics/video.h"

struct HostEvent {
    enum class Kind {
        key,
        mouse_move,
        mouse_button,
        quit,         // the player closed the window: the game ends as EXIT TO DOS ends it
        input_ended,  // no input will ever come again: the run ends with `status`
    };
    Kind kind = Kind::key;
    uint8_t character = 0;  // key: the character code, 0 for an extended key
    uint8_t scan = 0;       // key: the scan code
    int x = 0, y = 0;       // mouse: the pointer's screen pixel in the current mode
    int button = 0;         // mouse_button: 0 left, 1 right, 2 middle
    bool down = false;      // mouse_button: pressed or released
    bool together = false;  // mouse_button: changed in the same report as the button event before it
    int status = 0;         // input_ended: the exit status of the run

    static HostEvent key_press(uint8_t character, uint8_t scan) {
        HostEvent event;
        event.character = character;
        event.scan = scan;
        return event;
    }
    static HostEvent input_end(int exit_status) {
        HostEvent event;
        event.kind = Kind::input_ended;
        event.status = exit_status;
        return event;
    }
};

// The mouse driver's arrow, which the host draws as a layer of its own over the screen.
struct PointerView {
    bool visible = false;
    int x = 0, y = 0;  // the arrow's tip, screen pixels
    int color = 0;     // colour index of the arrow's body: the mode's highest colour
    bool operator==(const PointerView&) const = default;
};

inline constexpr int64_t no_deadline = INT64_MAX;

struct MachineView {
    VideoFrame screen;           // the visible page and palette; valid until the next platform call
    uint64_t screen_generation;  // changes whenever `screen` may have changed
    PointerView pointer;
    // Counts the program's own moves of the pointer (the driver's reset and set position): when it
    // changes, the arrow is where the program put it rather than where the player's pointer is.
    uint32_t pointer_placements;
    int64_t now_us;  // emulated microseconds since the PC started
    // The emulated time by which the game needs the host back: now while it is busy (drawing, delays),
    // no_deadline in a pure wait loop, which only input or the host's own clock can move on.
    int64_t deadline_us;
};

struct HostInput {
    std::vector<HostEvent> events;  // in the order they happened
    int64_t advance_to_us = 0;      // the emulated clock moves forward to here; it never goes back
};

class Host {
  public:
    virtual ~Host() = default;

    // An input poll found the key buffer empty and no mouse event pending. The host answers with what
    // has arrived. In a pure wait loop (no deadline) a real host blocks until input arrives or a frame
    // is due and brings the emulated clock up to the wall clock.
    virtual HostInput poll(const MachineView& machine) = 0;

    // Emulated time passed (drawing, delays) up to machine.now_us. A real host presents the visible
    // page at most once per display frame and sleeps while the emulated clock is ahead of the wall clock.
    virtual void time_passed(const MachineView& machine) = 0;

    // The speaker changed at emulated time `t_us`.
    virtual void speaker_changed(int64_t t_us, bool on, uint16_t divisor) = 0;

    // The outputs. A page came out of the emulated printer on `port` (0 LPT1, 1 LPT2).
    virtual PrintDelivery page_printed(int port, const PrinterPage& page) = 0;
    // A byte for a port whose stream goes out raw, to a file or a device.
    virtual PrintDelivery port_byte(int port, uint8_t byte) = 0;
    // The print on a raw port is over: its destination is closed. What became of it.
    virtual PrintDelivery print_ended(int port) = 0;
    // Text the program wrote as a DOS program writes it, outside graphics mode.
    virtual void dos_text(const char* text) = 0;
    // The run is over with `status`: the last call a host gets.
    virtual void run_ended(int status) = 0;
};

// The host in use; none in unit tests, whose input has then ended.
void host_install(Host* host);
Host* installed_host();

// The machine as it stands now, with now as its deadline: what a host sees outside its calls.
MachineView machine_view();
// The parts of the visible page that changed since the last call: a host that redraws only what
// changed takes them when it draws, and draws everything the first time.
FrameChanges take_frame_changes();

// Thrown by an input poll when the host's input has ended (or there is no host): the run ends with
// `status`, the game does not go on.
struct InputEnded {
    int status;
};
// The status of a run whose input ran out while the game waited for it.
inline constexpr int input_ran_out_status = 3;
