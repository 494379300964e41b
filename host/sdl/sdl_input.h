// The desktop host's input: SDL's events made into the PC's keys and mouse events, and the few keys
// and window events that are the window's own business rather than the game's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/button_chord.h"
#include "host/desktop_options.h"
#include "platform/host.h"

// What an SDL event asks of the window itself.
enum class WindowRequest {
    none,
    toggle_fullscreen,  // Alt+Enter
    screenshot,         // F12
    window_event,       // the window system exposed, resized or moved the window
};

class SdlInput {
  public:
    explicit SdlInput(const DesktopOptions& options) : options_(options) {}

    // Adds the game's input in `event` to `out`, mouse positions mapped through the picture's
    // place in `window` for a screen of `frame`'s size.
    WindowRequest handle(const SDL_Event& event, SDL_Window* window, const VideoFrame& frame,
                         std::vector<HostEvent>& out);
    // The events ready for the game now; a button change waiting for its partner is held back.
    std::vector<HostEvent> ready(std::vector<HostEvent> arrived) {
        return chord_.ready(std::move(arrived), SDL_GetTicks());
    }
    // The program put the pointer on screen pixel (x, y): the player's pointer goes there too, when
    // it is over the window, so that a click without moving lands where the arrow shows.
    void place_pointer(SDL_Window* window, const VideoFrame& frame, int x, int y);
    // Milliseconds until held events are due; -1 when none are held.
    int held_due_in_ms() const { return chord_.due_in_ms(SDL_GetTicks()); }

  private:
    WindowRequest handle_key(const SDL_KeyboardEvent& key, std::vector<HostEvent>& out);
    void handle_text(const char* text, std::vector<HostEvent>& out);
    void push_mouse(HostEvent event, int window_x, int window_y, SDL_Window* window, const VideoFrame& frame,
                    std::vector<HostEvent>& out);

    DesktopOptions options_;
    uint8_t text_scan_ = 0;   // scan code of the key whose typed text comes next
    bool drop_text_ = false;  // the last key press was a whole PC key: its text is not typed
    bool cursor_hidden_ = false;
    ButtonChord chord_;
};
