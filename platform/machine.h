// Which PC the platform emulates: the adapter that detection finds, the mouse driver, speed.
#pragma once

#include <cstdint>
#include <string>

enum class Machine { vga, ega, ega64, egamono, cga, mcga, herc, att, none, ibm8514 };
enum class DrawSpeed { original, fast };

struct MachineOptions {
    Machine machine = Machine::vga;
    bool mouse_driver = true;  // false: no mouse driver is resident
    bool has_seed = false;     // true: the random generator starts from `seed`, not the time of day
    uint32_t seed = 0;
    DrawSpeed speed = DrawSpeed::original;
};

extern MachineOptions machine_options;

// "vga", "ega", ... as on the command line; false for an unknown name.
bool machine_from_name(const std::string& name, Machine* out);
