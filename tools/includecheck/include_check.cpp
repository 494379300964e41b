#include "tools/includecheck/include_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// Drops the extension, so that "a/b.h" and "a/b.cpp" are the one module "a/b". A dot before the
// last slash belongs to a folder: "a.d/b" stays as it is.
std::string module_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot)
                                                                                   : path;
}

// Keeps the closing slash, so a file name can be appended directly; a path without a slash gives
// "".
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "a/b/../c.h" as "a/c.h"; "./" parts dropped. An escape above the root gives "".
std::string normal(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        // Empty parts come from doubled or leading slashes, so "/a//b" ends up as "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return "";
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// One include between two modules. It holds full paths, from which `module_of` gives the nodes, so
// that a finding can still name the exact file and line.
struct Edge {
    std::string file;  // the including file
    int line;
    std::string target;
};

// The circles of the module graph: each strongly connected set of two or more modules, as one
// circle through it, edge by edge.
std::vector<std::vector<Edge>> circles(const std::map<std::string, std::vector<Edge>>& graph) {
    // Tarjan's algorithm: `index` is the order of first visit, `low` the smallest index a module
    // is known to reach among those still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::set<std::string>> components;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        index[node] = low[node] = next++;
        stack.push_back(node);
        on_stack.insert(node);
        const auto out = graph.find(node);
        if (out != graph.end()) {
            for (const Edge& edge : out->second) {
                const std::string to = module_of(edge.target);
                if (!index.count(to)) {
                    visit(to);
                    low[node] = std::min(low[node], low[to]);
                } else if (on_stack.count(to)) {
                    // A visited module no longer on the stack belongs to a component already
                    // closed, so it must not lower `low`.
                    low[node] = std::min(low[node], index[to]);
                }
            }
        }
        // A module whose `low` is still its own index is the root of its component, and the
        // component is all that lies above it on the stack. With a -> b -> a, a gets 0 and b gets
        // 1; b's `low` falls to 0, so b returns here, and a then pops both.
        if (low[node] != index[node]) return;
        std::set<std::string> component;
        for (std::string member; member != node;) {
            member = stack.back();
            stack.pop_back();
            on_stack.erase(member);
            component.insert(member);
        }
        // A module alone is no circle; `check_includes` adds no edge from a module to itself.
        if (component.size() > 1) components.push_back(component);
    };
    // One start need not reach every module, so each one not yet visited starts a search of its
    // own.
    for (const auto& [node, edges] : graph) {
        if (!index.count(node)) visit(node);
    }
    // A shortest way round from the component's first module back to it.
    std::vector<std::vector<Edge>> found;
    for (const std::set<std::string>& component : components) {
        // The set is sorted, so the start is the first name in order and the same input reports
        // the same circle.
        const std::string start = *component.begin();
        std::map<std::string, Edge> came_by;
        std::vector<std::string> frontier = {start};
        bool closed = false;
        Edge closing{};
        // Breadth first. `frontier` grows inside the loop, so it is walked by index; growth would
        // invalidate iterators.
        for (size_t i = 0; i < frontier.size() && !closed; ++i) {
            const auto out = graph.find(frontier[i]);
            if (out == graph.end()) continue;
            for (const Edge& edge : out->second) {
                const std::string to = module_of(edge.target);
                // A way that leaves the component cannot come back, or the module outside would
                // belong to it.
                if (!component.count(to)) continue;
                if (to == start) {
                    closing = edge;
                    closed = true;
                    break;
                }
                // Only the first arrival is kept, which is a shortest one. `start` never gets an
                // entry, as the test above catches it.
                if (came_by.count(to)) continue;
                came_by.emplace(to, edge);
                frontier.push_back(to);
            }
        }
        std::vector<Edge> circle = {closing};
        // Walks back from the closing edge, putting each earlier edge in front. For a -> b -> c ->
        // a it begins with c -> a, then adds b -> c and a -> b, so the circle reads forward from
        // `start`.
        for (std::string at = module_of(closing.file); at != start;) {
            const Edge& edge = came_by.at(at);
            circle.insert(circle.begin(), edge);
            at = module_of(edge.file);
        }
        found.push_back(circle);
    }
    return found;
}

// A plain prefix test, so a folder needs its closing slash: "src" would also match "src2/x.h".
bool under_any(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return path.compare(0, folder.size(), folder) == 0;
    });
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

}  // namespace

// Conditional blocks are not evaluated, so includes in every branch of an `#if` are returned. An
// include whose name comes from a macro has neither quote nor angle bracket and is passed over.
std::vector<IncludeLine> includes_of(const std::string& text) {
    std::vector<IncludeLine> found;
    std::istringstream in(text);
    bool in_comment = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // What of the line lies outside block comments.
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (in_comment) {
                if (line.compare(i, 2, "*/") == 0) {
                    in_comment = false;
                    ++i;
                }
            } else if (line.compare(i, 2, "/*") == 0) {
                in_comment = true;
                ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                break;
            } else {
                code += line[i];
            }
        }
        size_t at = code.find_first_not_of(" \t");
        if (at == std::string::npos || code[at] != '#') continue;
        at = code.find_first_not_of(" \t", at + 1);
        // Blanks on either side of the hash are allowed. "include_next" passes this test, but is
        // dropped below because an underscore follows the seven letters.
        if (at == std::string::npos || code.compare(at, 7, "include") != 0) continue;
        at = code.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (code[at] != '"' && code[at] != '<')) continue;
        const char close = code[at] == '"' ? '"' : '>';
        const size_t end = code.find(close, at + 1);
        if (end == std::string::npos) continue;
        found.push_back({number, code.substr(at + 1, end - at - 1), close == '"'});
    }
    return found;
}

std::vector<Finding> check_includes(const LayerTable& table, const std::vector<SourceFile>& files) {
    std::vector<Finding> findings;
    // All paths are gathered before any include is resolved, since a file may include one that
    // comes later in the list.
    std::set<std::string> paths;
    for (const SourceFile& file : files)
        paths.insert(file.path);
    std::map<std::string, std::vector<Edge>> graph;
    for (const SourceFile& file : files) {
        const Layer* own = layer_of(table, file.path);
        // A file without a layer still has its outside headers checked and its edges added; only
        // the comparison of layers is skipped for it.
        if (own == nullptr)
            findings.push_back({file.path, 0, "no layer of docs/architecture.md holds this file"});
        graph[module_of(file.path)];
        for (const IncludeLine& include : includes_of(file.text)) {
            if (!include.quoted) {
                // Each matching rule is judged by itself, so a header that two rules match must be
                // allowed by both and can give two findings.
                for (const OutsideHeader& rule : table.outside_headers) {
                    if (header_matches(rule.pattern, include.name) && !under_any(file.path, rule.only_in)) {
                        findings.push_back({file.path, include.line,
                                            "includes <" + include.name + ">, which only " +
                                                joined(rule.only_in) + " may include"});
                    }
                }
                continue;
            }
            std::string target;
            // The including file's folder is tried first, then the roots in table order, and the
            // first hit wins. From "src/a/x.cpp", "../b/y.h" is looked up as "src/b/y.h". A root
            // is joined as it stands, so a non-empty one needs its closing slash.
            std::vector<std::string> places = {folder_of(file.path)};
            places.insert(places.end(), table.include_roots.begin(), table.include_roots.end());
            for (const std::string& place : places) {
                const std::string candidate = normal(place + include.name);
                if (!candidate.empty() && paths.count(candidate)) {
                    target = candidate;
                    break;
                }
            }
            if (target.empty()) {
                findings.push_back({file.path, include.line,
                                    "includes \"" + include.name + "\", which is no file of the tree"});
                continue;
            }
            // A source file including its own header stays inside one module and would only make a
            // loop of one.
            if (module_of(target) != module_of(file.path))
                graph[module_of(file.path)].push_back({file.path, include.line, target});
            const Layer* theirs = layer_of(table, target);
            // A missing layer needs no second finding here: the target is one of `files` too and
            // is reported in its own turn.
            if (own == nullptr || theirs == nullptr || may_include(*own, *theirs)) continue;
            const int own_number = layer_number(table, *own);
            const int their_number = layer_number(table, *theirs);
            findings.push_back(
                {file.path, include.line,
                 file.path + " is in the layer \"" + own->name + "\" (" + std::to_string(own_number) + "), " +
                     target + " in the layer \"" + theirs->name + "\" (" + std::to_string(their_number) +
                     ") " +
                     (their_number > own_number ? "above it"
                                                : "below it, but not among those it may include") +
                     "; see docs/architecture.md"});
        }
    }
    // Has to wait until every file has added its edges. The finding sits at the circle's first
    // include, and the way ends on the module it began with, as in "a -> b -> a".
    for (const std::vector<Edge>& circle : circles(graph)) {
        std::string way = module_of(circle.front().file);
        std::string because;
        for (const Edge& edge : circle) {
            way += " -> " + module_of(edge.target);
            because += (because.empty() ? "" : "; ") + edge.file + ":" + std::to_string(edge.line) +
                       " includes " + edge.target;
        }
        findings.push_back(
            {circle.front().file, circle.front().line, "circle " + way + " (" + because + ")"});
    }
    return findings;
}

// Works both ways: a folder the document names must be in the tree, and a folder of the tree must
// be named or covered by a named one. Entries of `folders` need a closing slash to match the names
// in the document.
std::vector<Finding> check_folders(const std::string& document_path, const std::string& document,
                                   const std::vector<std::string>& folders) {
    std::vector<Finding> findings;
    const std::set<std::string> tree(folders.begin(), folders.end());
    std::set<std::string> named;
    std::istringstream in(document);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        for (size_t at = line.find('`'); at != std::string::npos; at = line.find('`', at + 1)) {
            const size_t end = line.find('`', at + 1);
            if (end == std::string::npos) break;
            const std::string token = line.substr(at + 1, end - at - 1);
            // Moves to the closing backtick, so the text between two quoted spans is not taken for
            // a span itself.
            at = end;
            // Blanks, angle brackets and stars mark commands or placeholders, so `src/<name>/` is
            // not looked up.
            const bool folder_like =
                token.size() > 1 && token.back() == '/' && token.find_first_of(" <>*") == std::string::npos;
            if (!folder_like || token == "./") continue;
            named.insert(token);
            if (!tree.count(token)) {
                findings.push_back(
                    {document_path, number, "names the folder " + token + ", which is not in the tree"});
            }
        }
    }
    for (const std::string& folder : tree) {
        if (folder.empty() || folder.front() == '.') continue;
        if (named.count(folder)) continue;
        const size_t depth = static_cast<size_t>(std::count(folder.begin(), folder.end(), '/'));
        bool covered = false;
        // Depth counts slashes: "src/app/" has 2 and must be named itself, while "src/app/ui/" has
        // 3 and is covered once "src/app/" or "src/" is named.
        if (depth > 2) {
            // The closing slash is cut off before each `folder_of`, which would otherwise return
            // the same folder and never reach the empty string that ends the loop.
            for (std::string above = folder_of(folder.substr(0, folder.size() - 1)); !above.empty();
                 above = folder_of(above.substr(0, above.size() - 1))) {
                covered = covered || named.count(above) != 0;
            }
        }
        if (!covered) findings.push_back({folder, 0, "this folder is not in " + document_path});
    }
    return findings;
}
