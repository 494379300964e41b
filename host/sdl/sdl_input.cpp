/*
 * Translates SDL events into the PC's key and mouse events, appended to `out`, and returns what
 * concerns the window itself as a WindowRequest. A key press is either sent whole at once or
 * leaves its scan code for the text event after it, so events must be handled in the order SDL
 * delivers them. Mouse positions go through one view rectangle both ways: window to screen for
 * events, screen to window when the program moves the pointer.
 */
#include "host/sdl/sdl_input.h"

#include "host/sdl/pc_keys.h"
#include "host/sdl/view_geometry.h"

WindowRequest SdlInput::handle_key(const SDL_KeyboardEvent& key, std::vector<HostEvent>& out) {
    const SDL_Keysym& k = key.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0;
    if (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
        // Auto-repeat is swallowed, so holding the keys switches only once.
        return key.repeat == 0 ? WindowRequest::toggle_fullscreen : WindowRequest::none;
    }
    if (k.scancode == SDL_SCANCODE_F12)
        return key.repeat == 0 ? WindowRequest::screenshot : WindowRequest::none;
    const KeyMapping mapping = pc_key_of(k.sym, k.scancode, k.mod);
    // Both fields are set anew here for the text event that may follow. Plain A leaves scan 0x1E
    // waiting and lets its text through; left Alt+A is sent below as character 0 with scan 0x1E,
    // and its text is dropped.
    text_scan_ = mapping.press == KeyPress::text ? mapping.key.scan : 0;
    drop_text_ = mapping.press == KeyPress::key;
    if (mapping.press != KeyPress::key) return WindowRequest::none;
    HostEvent e;
    e.kind = HostEvent::Kind::key;
    e.character = mapping.key.character;
    e.scan = mapping.key.scan;
    out.push_back(e);
    return WindowRequest::none;
}

void SdlInput::handle_text(const char* text, std::vector<HostEvent>& out) {
    // Alt+letter, for one, is a PC key of its own; the letter the desktop types with it is not.
    if (drop_text_) return;
    const std::vector<uint8_t> chars = pc_characters(text);
    for (uint8_t c : chars) {
        HostEvent e;
        e.kind = HostEvent::Kind::key;
        e.character = c;
        // Several characters at once belong to no single key, so they carry scan code 0.
        e.scan = chars.size() == 1 ? text_scan_ : 0;
        out.push_back(e);
    }
    // Cleared so that later text without a key press does not inherit this scan code.
    text_scan_ = 0;
}

void SdlInput::push_mouse(HostEvent event, int window_x, int window_y, SDL_Window* window,
                          const VideoFrame& frame, std::vector<HostEvent>& out) {
    int out_w = 1, out_h = 1;
    SDL_GetWindowSize(window, &out_w, &out_h);
    const int x = window_x;
    const int y = window_y;
    const ViewRect v = view_rect(frame.width, frame.height, out_w, out_h, options_);
    window_to_screen(v, frame.width, frame.height, x, y, &event.x, &event.y);

    const bool over_picture = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
    if (over_picture != cursor_hidden_) {
        SDL_ShowCursor(over_picture ? SDL_DISABLE : SDL_ENABLE);
        cursor_hidden_ = over_picture;
    }
    // Moves in a row count as one: only where the pointer ended up matters.
    if (event.kind == HostEvent::Kind::mouse_move && !out.empty() &&
        out.back().kind == HostEvent::Kind::mouse_move) {
        // Only the last entry is replaced, so a button change between two moves keeps its place in
        // the order.
        out.back() = event;
        return;
    }
    out.push_back(event);
}

void SdlInput::place_pointer(SDL_Window* window, const VideoFrame& frame, int x, int y) {
    if (window == nullptr || SDL_GetMouseFocus() != window) return;
    int out_w = 1, out_h = 1;
    SDL_GetWindowSize(window, &out_w, &out_h);
    const ViewRect v = view_rect(frame.width, frame.height, out_w, out_h, options_);
    int window_x = 0, window_y = 0;
    screen_to_window(v, frame.width, frame.height, x, y, &window_x, &window_y);
    SDL_WarpMouseInWindow(window, window_x, window_y);
}

WindowRequest SdlInput::handle(const SDL_Event& event, SDL_Window* window, const VideoFrame& frame,
                               std::vector<HostEvent>& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back(HostEvent{HostEvent::Kind::quit});
            return WindowRequest::none;
        case SDL_WINDOWEVENT:
            return WindowRequest::window_event;
        case SDL_KEYDOWN:
            return handle_key(event.key, out);
        case SDL_TEXTINPUT:
            handle_text(event.text.text, out);
            return WindowRequest::none;
        case SDL_MOUSEMOTION: {
            HostEvent e;
            e.kind = HostEvent::Kind::mouse_move;
            push_mouse(e, event.motion.x, event.motion.y, window, frame, out);
            return WindowRequest::none;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const Uint8 b = event.button.button;
            // Other buttons leave before chord_ sees them, so they cannot pair with one of these
            // three.
            if (b != SDL_BUTTON_LEFT && b != SDL_BUTTON_RIGHT && b != SDL_BUTTON_MIDDLE)
                return WindowRequest::none;
            HostEvent e;
            e.kind = HostEvent::Kind::mouse_button;
            e.button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2;
            e.down = event.type == SDL_MOUSEBUTTONDOWN;
            // Marked before push_mouse, which takes the event by value. The event's own time stamp
            // keeps a delay in the queue from changing the gap between two buttons.
            chord_.mark(e, event.button.timestamp);
            push_mouse(e, event.button.x, event.button.y, window, frame, out);
            return WindowRequest::none;
        }
        default:
            return WindowRequest::none;
    }
}
