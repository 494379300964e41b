// Driving the game's menus from its trace, as a player reading the screen would: which menu is
// open, and which key moves its highlight towards an item. The unit tests' menu player, the
// end-to-end scripts and the desktop tests all steer menus with it.
#pragma once

#include <string>
#include <vector>

#include "support/trace_reader.h"

// The open menu at this point of the trace: its latest highlight, unless a result followed it.
const TraceRecord* open_menu(const std::vector<TraceRecord>& trace);

enum class MenuKey { up, down, choose };

// The key that brings the open menu's highlight one step nearer `target`, or chooses it there.
MenuKey menu_key_toward(const TraceRecord& menu, int target);

// The index of the item that reads `text` exactly; -1 (and a failed test) when there is none.
int menu_item(const TraceRecord& menu, const std::string& text);

// The script line of a key ("key Up", "key Down", "key Enter").
std::string script_line(MenuKey key);
