// The include check: every file in a layer of the table, every quoted include resolving to a file
// of a layer its own may include, no two files (a header with its source) including each other in a
// circle, outside headers only where the table allows them, and the document's folders matching the
// tree.
#pragma once

#include <string>
#include <vector>

#include "tools/includecheck/layer_table.h"

struct SourceFile {
    std::string path;  // from the repository root, '/' between folders
    std::string text;
};

struct IncludeLine {
    int line;          // 1-based
    std::string name;  // between the quotes or the angle brackets
    bool quoted;
};

// The #include lines of a source text, leaving out those inside comments.
std::vector<IncludeLine> includes_of(const std::string& text);

struct Finding {
    std::string file;
    int line;  // 0 when the finding is about the file or folder as a whole
    std::string message;
};

std::vector<Finding> check_includes(const LayerTable& table, const std::vector<SourceFile>& files);

// Every folder the document names in `code` exists among `folders`, and every folder of the tree
// is named there: the top-level folders and their subfolders by name, deeper ones by a named folder
// above them. Hidden folders are left out. Folders end in '/'.
std::vector<Finding> check_folders(const std::string& document_path, const std::string& document,
                                   const std::vector<std::string>& folders);
