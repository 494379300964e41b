// --import in builds without the photograph readers (the web build, whose page takes the player's
// GRF and PCX files itself): nothing is imported, and the player is told so.
#include "host/exit_status.h"
#include "host/player/picture_import.h"

int import_pictures(const std::vector<std::string>& files, const std::string&, const std::string&, std::FILE*,
                    std::FILE* err) {
    std::fprintf(err, "tessaro: this build imports no photographs; %zu file(s) left as they were\n",
                 files.size());
    return exit_usage;
}
