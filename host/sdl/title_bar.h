// The window's title, composed in one place: the game's usual title and, for a few seconds, a
// message of the window's own (where F12's screenshot went, or why it did not). The message comes
// first, where a title bar that cuts the title short still shows it.
#pragma once

#include <cstdint>
#include <string>

class TitleBar {
  public:
    static constexpr int64_t message_us = 4'000'000;

    // The title the game's outcome gives (picture, level, best grade, code).
    void set_usual(const std::string& usual) { usual_ = usual; }
    // Shows `message` from `now_us` for message_us, in place of any message before it.
    void show_message(const std::string& message, int64_t now_us);
    std::string text(int64_t now_us) const;
    // When the title changes by itself next (a message ends); INT64_MAX when it does not.
    int64_t changes_at_us(int64_t now_us) const;

  private:
    std::string usual_ = "Tessaro";
    std::string message_;
    int64_t message_until_us_ = 0;
};
