/*
 * Turns the text of the architecture document into a LayerTable and answers questions about it.
 * Parsing goes from lines to rows to cells, with the same helpers serving both tables; the first
 * problem found puts its reason in the error string and ends the parse with false. The lookups
 * after it keep no state: they work on a filled table by path prefix, equal names and the longest
 * match.
 */
#include "tools/includecheck/layer_table.h"

#include <algorithm>
#include <sstream>

namespace {

// Takes '\r' as blank too, because lines_of splits at '\n' alone and leaves it on the lines of a
// CRLF document.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The cells of a table row "| a | b | c |", trimmed.
std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    std::string line = trim(row);
    // An empty result means "not a table row", which is how table_after finds where a table starts
    // and ends.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
    line = line.substr(1, line.size() - 2);
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');)
        cells.push_back(trim(cell));
    return cells;
}

// Every `quoted` token of a cell.
std::vector<std::string> code_tokens(const std::string& cell) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while ((at = cell.find('`', at)) != std::string::npos) {
        const size_t end = cell.find('`', at + 1);
        // An opening backquote without a partner ends the scan; the tokens before it are kept.
        if (end == std::string::npos) break;
        tokens.push_back(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return tokens;
}

// Words of a cell separated by blanks or commas; a dash alone stands for none.
std::vector<std::string> words(const std::string& cell) {
    std::vector<std::string> out;
    std::string word;
    // The added blank flushes the last word. "core, ui" gives "core" and "ui", the empty word
    // between comma and blank being dropped.
    for (const char c : cell + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty() && word != "-" && word != "\u2014") out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// The body rows of the first table after `heading`: the header row and the divider are skipped.
bool table_after(const std::vector<std::string>& lines, const std::string& heading,
                 std::vector<std::vector<std::string>>* rows, std::string* error) {
    const auto at =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return trim(l) == heading; });
    if (at == lines.end()) {
        *error = "no heading \"" + heading + "\"";
        return false;
    }
    auto it = std::find_if(at + 1, lines.end(), [](const std::string& l) { return !cells_of(l).empty(); });
    int seen = 0;
    for (; it != lines.end() && !cells_of(*it).empty(); ++it) {
        if (seen++ < 2) continue;
        rows->push_back(cells_of(*it));
    }
    if (rows->empty()) {
        *error = "no table rows under \"" + heading + "\"";
        return false;
    }
    return true;
}

bool is_prefix(const std::string& prefix, const std::string& text) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool parse_layer_table(const std::string& document, LayerTable* out, std::string* error) {
    *out = LayerTable{};
    const std::vector<std::string> lines = lines_of(document);
    std::vector<std::vector<std::string>> rows;
    if (!table_after(lines, "## The layer table", &rows, error)) return false;
    for (const std::vector<std::string>& row : rows) {
        if (row.size() != 3) {
            *error = "a layer row has " + std::to_string(row.size()) + " cells, not 3";
            return false;
        }
        Layer layer{row[0], code_tokens(row[1]), words(row[2])};
        if (layer.name.empty() || layer.members.empty()) {
            *error = "the layer row \"" + row[0] + "\" names no files";
            return false;
        }
        out->layers.push_back(layer);
    }
    // Checked once all rows are in, so that a row may name a layer that stands further down.
    for (const Layer& layer : out->layers) {
        for (const std::string& name : layer.may_include) {
            const bool known = std::any_of(out->layers.begin(), out->layers.end(),
                                           [&](const Layer& other) { return other.name == name; });
            if (!known) {
                *error = "the layer \"" + layer.name + "\" may include \"" + name + "\", which is no layer";
                return false;
            }
        }
    }
    // Rows left from the layer table would be taken for outside headers and would hide an empty
    // second table.
    rows.clear();
    if (!table_after(lines, "## Outside headers", &rows, error)) return false;
    for (const std::vector<std::string>& row : rows) {
        const std::vector<std::string> header = code_tokens(row.empty() ? "" : row[0]);
        if (row.size() != 2 || header.size() != 1) {
            *error = "an outside-header row is not | `header` | `folder/` ... |";
            return false;
        }
        out->outside_headers.push_back({header[0], code_tokens(row[1])});
    }
    const auto roots = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return is_prefix("Include roots:", trim(l));
    });
    if (roots == lines.end()) {
        *error = "no line \"Include roots:\"";
        return false;
    }
    for (std::string root : code_tokens(*roots)) {
        // The root is kept as an empty string, so that a root put before an include name gives a
        // path as the files have it, with no "./" in front.
        if (root == "./") root.clear();
        out->include_roots.push_back(root);
    }
    return true;
}

// For "src/ui/a.cpp", the member "src/ui/" (7 characters) beats "src/" (4). On equal length the
// earlier layer stays, as the comparison is strict.
const Layer* layer_of(const LayerTable& table, const std::string& path) {
    const Layer* best = nullptr;
    size_t best_length = 0;
    for (const Layer& layer : table.layers) {
        for (const std::string& member : layer.members) {
            const bool folder = !member.empty() && member.back() == '/';
            const size_t star = member.find('*');
            bool covers = false;
            if (star != std::string::npos) {
                const std::string folder_part = member.substr(0, star);
                const std::string ending = member.substr(star + 1);
                covers = is_prefix(folder_part, path) && path.size() >= folder_part.size() + ending.size() &&
                         path.compare(path.size() - ending.size(), ending.size(), ending) == 0 &&
                         path.find('/', folder_part.size()) == std::string::npos;
            } else {
                covers = folder ? is_prefix(member, path) : member == path;
            }
            if (covers && member.size() > best_length) {
                best = &layer;
                best_length = member.size();
            }
        }
    }
    return best;
}

// Counts by address, so a copy of a layer will not do: it must be the element inside table.layers.
int layer_number(const LayerTable& table, const Layer& layer) {
    return static_cast<int>(&layer - table.layers.data()) + 1;
}

// Looks at the direct list alone; what an included layer may itself include does not carry over.
bool may_include(const Layer& from, const Layer& to) {
    return std::find(from.may_include.begin(), from.may_include.end(), to.name) != from.may_include.end();
}

// "SDL*" matches "SDL.h" and "SDL2/SDL.h"; without the star the whole name must be equal.
bool header_matches(const std::string& pattern, const std::string& header) {
    if (!pattern.empty() && pattern.back() == '*')
        return is_prefix(pattern.substr(0, pattern.size() - 1), header);
    return pattern == header;
}
