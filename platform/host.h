// The one interface between the emulated PC and whatever gives it a screen, input and sound.
// Implemented by host/headless and host/sdl.
#pragma once

#include <cstdint>
#include <vector>

struct HostEvent {
    enum class Kind { key, mouse_move, mouse_button, quit };
    Kind kind = Kind::key;
    uint8_t character = 0;  // key: the character code, 0 for an extended key
    uint8_t scan = 0;       // key: the scan code
    int x = 0, y = 0;       // mouse: the pointer's screen pixel in the current mode
    int button = 0;         // mouse_button: 0 left, 1 right, 2 middle
    bool down = false;      // mouse_button: pressed or released

    static HostEvent key_press(uint8_t character, uint8_t scan) {
        HostEvent event;
        event.character = character;
        event.scan = scan;
        return event;
    }
};

class Host {
  public:
    virtual ~Host() = default;

    // An input poll found the key buffer empty and no mouse event pending. The host appends what
    // has arrived. `idle` is true when no emulated time passed since the previous poll, so the game
    // is in a pure wait loop: a real host then blocks until input arrives or a frame is due, and
    // brings the emulated clock up to the wall clock.
    virtual void poll(std::vector<HostEvent>& out, bool idle) = 0;

    // Emulated time passed (drawing, delays). A real host presents the visible page at most once per
    // display frame and sleeps while the emulated clock is ahead of the wall clock.
    virtual void time_passed() = 0;

    // The speaker changed at emulated time `t_us`.
    virtual void speaker_changed(int64_t t_us, bool on, uint16_t divisor) = 0;
};

// The host in use; none in unit tests, which then see an empty input stream.
void host_install(Host* host);
Host* installed_host();
