/*
 * Holds the emulator's one set of machine options, which start at their declared defaults, and
 * looks up machine names in a fixed table.
 */
#include "platform/machine.h"

#include <string_view>

MachineOptions machine_options;

namespace {

struct MachineName {
    std::string_view name;
    Machine machine;
};

constexpr MachineName machine_names[] = {
    {"vga", Machine::vga},         {"ega", Machine::ega}, {"ega64", Machine::ega64},
    {"egamono", Machine::egamono}, {"cga", Machine::cga}, {"mcga", Machine::mcga},
    {"herc", Machine::herc},       {"att", Machine::att}, {"none", Machine::none},
    {"8514", Machine::ibm8514},
};

}  // namespace

// The match is exact, so "VGA" is unknown; `out` keeps its value when no name fits.
bool machine_from_name(const std::string& name, Machine* out) {
    for (const MachineName& entry : machine_names) {
        if (entry.name == name) {
            *out = entry.machine;
            return true;
        }
    }
    return false;
}
