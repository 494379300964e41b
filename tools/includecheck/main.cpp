// includecheck ROOT: checks the includes of the sources under ROOT against the layer table of
// ROOT/docs/architecture.md, and the document's folders against the tree. Prints one finding a line
// ("file:line: what") and exits with 1 when there is any, 2 when it cannot read what it needs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/includecheck/include_check.h"
#include "tools/includecheck/layer_table.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* document_path = "docs/architecture.md";

// Binary mode keeps the bytes as they are. An empty file gives an empty string and true, since
// success is judged by the opening alone.
bool read_text(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

// Closes the pipe when git_files is left early, as when appending to the text throws.
struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// The files git knows or would add (tracked, or untracked and not ignored), when ROOT is a checkout.
bool git_files(const fs::path& root, std::vector<std::string>* out) {
    // With -C the paths come out relative to ROOT. Git's own complaints are hidden because a
    // failure here just leads to the folder walk.
    const std::string command = "git -C '" + root.string() + "' ls-files -co --exclude-standard 2>/dev/null";
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    if (!pipe) return false;
    std::string text;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        text.append(chunk, n);
    // Released first, so that the pipe is closed once, here, where the exit status is wanted.
    // `out` is still untouched if git failed.
    const int status = pclose(pipe.release());
    if (status != 0) return false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The index still lists files deleted from the working tree; those are left out.
        if (!line.empty() && fs::is_regular_file(root / line)) out->push_back(line);
    }
    return !out->empty();
}

// Without git: every file below ROOT, leaving out hidden folders and build folders (build*, and obj-*
// where Debian's tools build the package).
std::vector<std::string> walked_files(const fs::path& root) {
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() &&
            (name.front() == '.' || name.rfind("build", 0) == 0 || name.rfind("obj-", 0) == 0)) {
            // Skipping the entry alone would still descend into the folder. The name tests apply
            // at any depth, and to folders, so hidden files are kept.
            it.disable_recursion_pending();
            continue;
        }
        // Relative to ROOT with '/' between folders, the form git gives and the table's members
        // are written in.
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
    }
    return out;
}

bool is_source(const std::string& path) {
    for (const char* ending : {".h", ".hpp", ".cpp", ".cc"}) {
        const std::string e = ending;
        // The strict size test keeps a path that is nothing but an ending, such as ".h", from
        // counting as a source.
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: includecheck ROOT\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::string document;
    if (!read_text(root / document_path, &document)) {
        std::fprintf(stderr, "includecheck: cannot read %s\n", (root / document_path).c_str());
        return 2;
    }
    LayerTable table;
    std::string error;
    if (!parse_layer_table(document, &table, &error)) {
        std::fprintf(stderr, "includecheck: %s: %s\n", document_path, error.c_str());
        return 2;
    }
    std::vector<std::string> paths;
    // The walk also takes over when git succeeds but lists no file that exists.
    if (!git_files(root, &paths)) paths = walked_files(root);

    std::vector<SourceFile> sources;
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        // Adds each folder above the file: "a/b/c.h" gives "a/" and "a/b/". This stands before the
        // source test so that folders holding other kinds of files count too; the set drops
        // repeats.
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            folders.insert(path.substr(0, slash + 1));
        if (!is_source(path)) continue;
        SourceFile file{path, ""};
        // An unreadable source stops the run with 2, as a check without it could report success
        // for a file nobody looked at.
        if (!read_text(root / path, &file.text)) {
            std::fprintf(stderr, "includecheck: cannot read %s\n", path.c_str());
            return 2;
        }
        sources.push_back(std::move(file));
    }
    std::vector<Finding> findings = check_includes(table, sources);
    const std::vector<Finding> folder_findings =
        check_folders(document_path, document, std::vector<std::string>(folders.begin(), folders.end()));
    findings.insert(findings.end(), folder_findings.begin(), folder_findings.end());
    for (const Finding& f : findings) {
        std::printf("%s%s: %s\n", f.file.c_str(), f.line > 0 ? (":" + std::to_string(f.line)).c_str() : "",
                    f.message.c_str());
    }
    if (!findings.empty()) {
        std::printf("includecheck: %zu finding%s; the layers are in %s\n", findings.size(),
                    findings.size() == 1 ? "" : "s", document_path);
        return 1;
    }
    std::printf("includecheck: %zu files in their layers, no circle\n", sources.size());
    return 0;
}
