/*
 * Checks a tool that reads a table of layers out of a Markdown document and holds a tree's
 * includes and folders against it. Document and sources are strings in memory: table() parses the
 * sample document, and clean_tree() gives sources that keep to its layers. Tests then plant a
 * change in one or the other and compare the findings that come back. The expected counts, lines
 * and messages rest on these two samples, so a change to either can move the results of several
 * tests.
 */
#include "tools/includecheck/include_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/includecheck/layer_table.h"

namespace {

// A small tree of its own: a low layer with a record header that may include nothing of it, a
// high layer over it, and a host that alone may include SDL.
const std::string document = R"(# Layers

## The layer table

| layer | files | may include |
|---|---|---|
| low | `low/` `extra/` | low, records |
| records | `low/record.h` `low/rec/*.h` | — |
| high | `high/` | low, records, high |
| hosts | `host/` | low, hosts |

## Outside headers

| header | only in |
|---|---|
| `SDL*` | `host/sdl/` |

Include roots: `./` `extra/`

The tree: `low/`, `high/`, `host/`, `host/sdl/`, `extra/`.
)";

// EXPECT is used because a failing ASSERT returns without a value, which does not compile in a
// function that returns a table.
LayerTable table() {
    LayerTable t;
    std::string error;
    EXPECT_TRUE(parse_layer_table(document, &t, &error)) << error;
    return t;
}

// A tree in its layers: high includes low and the record, low includes low (and finds a header of
// an include root), the host includes SDL.
std::vector<SourceFile> clean_tree() {
    return {
        {"low/record.h", "#pragma once\nstruct Record {};\n"},
        {"low/a.h", "#pragma once\n#include \"low/record.h\"\n"},
        {"low/a.cpp", "#include \"low/a.h\"\n#include \"b.h\"\n#include \"shared.h\"\n"},
        {"low/b.h", "#pragma once\n"},
        {"low/b.cpp", "#include \"low/b.h\"\n#include <vector>\n"},
        {"extra/shared.h", "#pragma once\n"},
        {"high/c.cpp", "#include \"low/a.h\"\n#include \"low/record.h\"\n"},
        {"host/sdl/window.cpp", "#include <SDL.h>\n#include \"low/b.h\"\n"},
    };
}

std::string all_of(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += f.file + ":" + std::to_string(f.line) + ": " + f.message + "\n";
    return out;
}

TEST(IncludeCheckTest, ATreeInItsLayersPasses) {
    EXPECT_EQ(all_of(check_includes(table(), clean_tree())), "");
}

TEST(IncludeCheckTest, EachPlantedViolationIsFoundWhereItIs) {
    struct Case {
        const char* name;
        SourceFile changed;  // replaces the file of that path, or joins the tree
        std::string file;    // where the finding points
        // Counted from 1; 0 when the finding concerns the file as a whole.
        int line;
        std::string says;
    };
    // The numbers in the messages are the layers' rows in the table: low 1, records 2, high 3,
    // hosts 4. A lower row alone does not permit an include; the third cell must name the layer,
    // so hosts may not include high. In the circle, low/a.cpp and low/a.h count as one unit,
    // low/a, and likewise low/b.
    const Case cases[] = {
        {"upward include",
         {"low/b.cpp", "#include \"low/b.h\"\n#include \"high/d.h\"\n"},
         "low/b.cpp",
         2,
         "low/b.cpp is in the layer \"low\" (1), high/d.h in the layer \"high\" (3) above it; see "
         "docs/architecture.md"},
        {"circle of two",
         {"low/b.cpp", "#include \"low/b.h\"\n#include \"low/a.h\"\n"},
         "low/a.cpp",
         2,
         "circle low/a -> low/b -> low/a"},
        {"SDL outside its host",
         {"high/c.cpp", "#include \"low/a.h\"\n#include <SDL_keycode.h>\n"},
         "high/c.cpp",
         2,
         "includes <SDL_keycode.h>, which only host/sdl/ may include"},
        {"SDL in a host that is not its own",
         {"host/other.cpp", "#include <SDL2/SDL.h>\n"},
         "host/other.cpp",
         1,
         "only host/sdl/ may include"},
        {"a record header including the game",
         {"low/record.h", "#pragma once\n#include \"low/b.h\"\n"},
         "low/record.h",
         2,
         "low/record.h is in the layer \"records\" (2), low/b.h in the layer \"low\" (1) below it, but "
         "not among those it may include"},
        {"a host including the game above it",
         {"host/sdl/window.cpp", "#include \"high/d.h\"\n"},
         "host/sdl/window.cpp",
         1,
         "in the layer \"hosts\" (4), high/d.h in the layer \"high\" (3) below it, but not among"},
        {"an include of no file",
         {"high/c.cpp", "#include \"low/missing.h\"\n"},
         "high/c.cpp",
         1,
         "includes \"low/missing.h\", which is no file of the tree"},
        {"a file in no layer",
         {"stray/d.cpp", "#include \"low/a.h\"\n"},
         "stray/d.cpp",
         0,
         "no layer of docs/architecture.md holds this file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SourceFile> files = clean_tree();
        // Gives the cases that include high/d.h a file to find; without it they would be reported
        // as including no file. On its own it adds no finding.
        files.push_back({"high/d.h", "#pragma once\n"});
        bool replaced = false;
        for (SourceFile& file : files) {
            if (file.path == c.changed.path) {
                file = c.changed;
                replaced = true;
            }
        }
        // Appending is for new paths only; beside the clean entry it would leave two versions of
        // one file in the tree.
        if (!replaced) files.push_back(c.changed);
        const std::vector<Finding> findings = check_includes(table(), files);
        ASSERT_EQ(findings.size(), 1u) << all_of(findings);
        EXPECT_EQ(findings[0].file, c.file);
        EXPECT_EQ(findings[0].line, c.line);
        EXPECT_NE(findings[0].message.find(c.says), std::string::npos) << findings[0].message;
    }
}

// The headers alone form no circle, as high/y.h includes nothing. The way goes on only because
// high/y.cpp belongs to the same unit, and likewise high/x.cpp for high/x.h. The circle is
// reported once, not once for each unit in it.
TEST(IncludeCheckTest, ALongerCircleIsShownIncludeByInclude) {
    std::vector<SourceFile> files = clean_tree();
    files.push_back({"high/x.cpp", "#include \"high/y.h\"\n"});
    files.push_back({"high/y.cpp", "#include \"high/z.h\"\n"});
    files.push_back({"high/z.h", "#include \"high/x.h\"\n"});
    files.push_back({"high/x.h", "#pragma once\n"});
    files.push_back({"high/y.h", "#pragma once\n"});
    const std::vector<Finding> findings = check_includes(table(), files);
    ASSERT_EQ(findings.size(), 1u) << all_of(findings);
    EXPECT_EQ(
        findings[0].message,
        "circle high/x -> high/y -> high/z -> high/x (high/x.cpp:1 includes high/y.h; high/y.cpp:1 includes "
        "high/z.h; high/z.h:1 includes high/x.h)");
}

TEST(IncludeCheckTest, IncludesAreReadAsThePreprocessorReadsThem) {
    const std::vector<IncludeLine> found = includes_of(
        "#include \"a.h\"\n"
        "  #  include <b>\n"
        "#include\"c.h\"\n"
        "// #include \"commented.h\"\n"
        "/* #include \"in_block.h\"\n"
        "   #include \"still_in_block.h\" */ #include \"after_block.h\"\n"
        "const char* text = \"#include \\\"in_a_string.h\\\"\";\n"
        "#define NOT_AN_INCLUDE 1\n");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "a.h");
    EXPECT_TRUE(found[0].quoted);
    EXPECT_EQ(found[1].name, "b");
    EXPECT_FALSE(found[1].quoted);
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].name, "c.h");
    EXPECT_EQ(found[3].name, "after_block.h");
    EXPECT_EQ(found[3].line, 6);
}

TEST(IncludeCheckTest, AFileBelongsToTheLongestEntryThatNamesIt) {
    const LayerTable t = table();
    struct Case {
        const char* path;
        const char* layer;  // nullptr: none
    };
    const Case cases[] = {{"low/record.h", "records"}, {"low/record.cpp", "low"}, {"low/deep/e.h", "low"},
                          {"high/c.cpp", "high"},      {"lowly/f.h", nullptr},    {"host/sdl/w.cpp", "hosts"},
                          {"low/rec/r.h", "records"},  {"low/rec/r.cpp", "low"},  {"low/rec/deep/r.h", "low"},
                          {"low/rec.h", "low"}};
    for (const Case& c : cases) {
        const Layer* layer = layer_of(t, c.path);
        if (c.layer == nullptr) {
            EXPECT_EQ(layer, nullptr) << c.path;
        } else {
            ASSERT_NE(layer, nullptr) << c.path;
            EXPECT_EQ(layer->name, c.layer) << c.path;
        }
    }
}

TEST(IncludeCheckTest, ADocumentWithoutAWholeTableIsRefused) {
    struct Case {
        const char* name;
        std::string from, to;  // the document with `from` replaced by `to`
        const char* says;
    };
    // Each change breaks one part and leaves the rest whole. Files are told by their backticks, so
    // the plain word none names no files.
    const Case cases[] = {
        {"no layer table", "## The layer table", "## Layers", "no heading"},
        {"a row of two cells", "| high | `high/` | low, records, high |", "| high | `high/` |", "not 3"},
        {"a layer of no files", "| high | `high/` |", "| high | none |", "names no files"},
        {"an unknown layer", "low, records, high |", "low, middle, high |", "\"middle\", which is no layer"},
        {"no outside headers", "## Outside headers", "## Others", "no heading"},
        {"no include roots", "Include roots:", "Roots:", "Include roots"},
    };
    for (const Case& c : cases) {
        std::string text = document;
        const size_t at = text.find(c.from);
        // Stops here if the sample no longer holds the text, since replace would throw
        // std::out_of_range for the position npos.
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        LayerTable t;
        std::string error;
        EXPECT_FALSE(parse_layer_table(text, &t, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(IncludeCheckTest, TheDocumentsFoldersMatchTheTree) {
    const std::vector<std::string> tree = {"low/",   "high/",          "host/",   "host/sdl/",
                                           "extra/", "host/sdl/deep/", ".hidden/"};
    EXPECT_EQ(all_of(check_folders("doc.md", document, tree)), "")
        << "deeper folders are covered by a named one above them; hidden ones are left out";

    std::vector<std::string> with_new = tree;
    // Naming high/ does not cover a folder directly under it, while host/sdl/deep/, one level
    // further down, is covered by host/sdl/.
    with_new.push_back("high/new/");
    const std::vector<Finding> unnamed = check_folders("doc.md", document, with_new);
    ASSERT_EQ(unnamed.size(), 1u) << all_of(unnamed);
    EXPECT_EQ(unnamed[0].file, "high/new/");
    EXPECT_EQ(unnamed[0].message, "this folder is not in doc.md");

    std::vector<std::string> without_extra = tree;
    without_extra.erase(std::find(without_extra.begin(), without_extra.end(), "extra/"));
    const std::vector<Finding> missing = check_folders("doc.md", document, without_extra);
    // Each mention gives a finding of its own, so one missing folder is reported three times.
    ASSERT_EQ(missing.size(), 3u) << all_of(missing) << "named in the table, the include roots and the tree";
    for (const Finding& f : missing)
        EXPECT_EQ(f.message, "names the folder extra/, which is not in the tree");
}

}  // namespace
