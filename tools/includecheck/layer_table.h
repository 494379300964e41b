// The layers of the code as docs/architecture.md states them: which files each layer holds, which
// layers it may include, which outside headers only some folders may include, and where quoted
// includes are looked up. The include check reads them from the document, so the two cannot drift.
#pragma once

#include <string>
#include <vector>

struct Layer {
    std::string name;
    std::vector<std::string> members;      // "dir/" for a folder and all below it, or a file path
    std::vector<std::string> may_include;  // layer names; a layer includes itself only when listed
};

struct OutsideHeader {
    std::string pattern;               // "SDL*": a trailing '*' matches any rest of the name
    std::vector<std::string> only_in;  // folders ("dir/") whose files may include it
};

struct LayerTable {
    std::vector<Layer> layers;
    std::vector<OutsideHeader> outside_headers;
    std::vector<std::string> include_roots;  // folders quoted includes are looked up in, after the
                                             // including file's own folder ("" is the root)
};

// Reads the tables under the headings "## The layer table" and "## Outside headers" and the line
// that starts with "Include roots:". False with a reason in *error when one is missing or malformed,
// or a layer names another that does not exist.
bool parse_layer_table(const std::string& document, LayerTable* out, std::string* error);

// The layer of a file: the one with the longest member that is the file itself, a folder above it,
// or a pattern "folder/*.ext" naming the files of that folder (not below it) with that ending.
// nullptr when no member covers it.
const Layer* layer_of(const LayerTable& table, const std::string& path);

// A layer's place in the table, from 1 at the bottom; `layer` is one of table.layers.
int layer_number(const LayerTable& table, const Layer& layer);

bool may_include(const Layer& from, const Layer& to);

// Whether an outside header (the text between < and >) matches a pattern.
bool header_matches(const std::string& pattern, const std::string& header);
