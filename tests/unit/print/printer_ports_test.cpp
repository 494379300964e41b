/*
 * Sends bytes and whole screen prints to the printer ports and checks where they end up: page
 * pictures in a directory, a raw byte file, or an lp command. The tests print through
 * bios_print_char or screen_print, then compare the port's outcome with the files left behind and
 * the status lines in the trace. For lp, PATH is swapped for the length of the test, so the
 * command found is a shell script the test wrote, or none.
 */
#include "platform/devices/printer_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/key_codes.h"
#include "platform/graphics/graphics.h"
#include "print/print_report.h"
#include "print/screen_print.h"
#include "print_fixture.h"
#include "support/printer_routing.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// A letter I and a form feed: one page with one character on it.
const Bytes one_page = {'I', 0x0C};

// Ignores the returned status and does not end the print; a caller that needs the end calls
// printer_print_ended itself.
void send(uint8_t port, const Bytes& bytes) {
    for (uint8_t byte : bytes)
        bios_print_char(port, byte);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// PATH for the length of a test, so that `lp` is whatever the test puts there.
class PathFor {
  public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    explicit PathFor(const std::string& path) {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    // A PATH that was unset is unset again, not left empty.
    ~PathFor() {
        if (had_)
            setenv("PATH", old_.c_str(), 1);
        else
            unsetenv("PATH");
    }

  private:
    bool had_ = false;
    std::string old_;
};

class PrinterPortsTest : public PrintTest {
  protected:
    // A PATH whose first directory holds a fake `lp`: a shell script with `body`.
    std::string fake_lp(const std::string& body) {
        const fs::path dir = temp_path("bin");
        fs::create_directories(dir);
        // The stream is a temporary, so the script is written and closed by the end of this
        // statement, before anything runs it.
        std::ofstream(dir / "lp") << "#!/bin/sh\n" << body;
        fs::permissions(dir / "lp", fs::perms::owner_all);
        // The fake comes first and wins over an installed lp; the system directories stay so that
        // a script can find cp.
        return dir.string() + ":/usr/bin:/bin";
    }
    // The screen printed and the outcome told, as the PRINT menu does.
    void print_and_report(uint8_t port) {
        EXPECT_EQ(screen_print(0, 0, 639, 349, port), 1) << "a failure must not cut the print short";
        report_print(port);
    }
};

TEST_F(PrinterPortsTest, PagesGetNewNamesAndNeverReplaceAnEarlierFile) {
    std::ofstream(temp_path("tessaro-page-001.png")) << "an earlier page";
    // Both ports take numbers from one series in the shared directory: 001 exists, so port 0 gets
    // 002 and port 1 gets 003.
    send(0, one_page);
    send(1, one_page);
    EXPECT_EQ(file_text(temp_path("tessaro-page-001.png")), "an earlier page");
    EXPECT_EQ(printer_outcome(0).where, temp_path("tessaro-page-002.png").string());
    EXPECT_EQ(printer_outcome(1).where, temp_path("tessaro-page-003.png").string());
    for (const char* name : {"tessaro-page-002.png", "tessaro-page-003.png"}) {
        PrinterPage page;
        ASSERT_TRUE(read_page(temp_path(name), &page));
        EXPECT_TRUE(std::any_of(page.rows.begin(), page.rows.end(), [](const std::vector<uint8_t>& row) {
            return std::count(row.begin(), row.end(), uint8_t{1}) > 0;
        })) << name;
    }
    printer_outcome_clear(0);
    EXPECT_EQ(printer_outcome(0).bytes, 0);
    EXPECT_EQ(printer_outcome(0).pages, 0);
}

TEST_F(PrinterPortsTest, ByteFileGetsTheRawStreamAppended) {
    const fs::path file = temp_path("out.prn");
    std::ofstream(file, std::ios::binary) << "OLD";
    route_printers(host, "", file.string(), temp_dir().string());
    send(1, {0x1B, '1', 'A', 0x0C, 0x00, 0xFF, 0x0C});
    // The print is ended before the file is read, since an unfinished print is taken back out when
    // its destination goes.
    printer_print_ended(1);
    // The literal is split after the escape byte because 1 and A would otherwise be read as more
    // hex digits. The length is explicit because of the zero byte: 3 old bytes and 7 new ones make
    // 10.
    EXPECT_EQ(file_text(file), std::string("OLD\x1b"
                                           "1A\x0c\x00\xff\x0c",
                                           10));
    EXPECT_EQ(printer_outcome(1).pages, 2);
    EXPECT_EQ(printer_outcome(1).bytes, 7);
    EXPECT_EQ(printer_outcome(1).failure, PrinterFailure::none);
    EXPECT_FALSE(fs::exists(temp_path("tessaro-page-001.png")));
}

// The fake lp keeps its arguments and a copy of the file it was given.
TEST_F(PrinterPortsTest, LpReceivesThePageAndItsOptions) {
    start_screen(false);
    putpixel(0, 0, 15);  // one column byte short of full: the page has something to tell apart
    const fs::path jobs = temp_path("jobs");
    fs::create_directories(jobs);
    // The copy handed to lp is gone after the print, so the script saves the page while it runs.
    // Its empty loop leaves the last argument, the page's path, in the variable last.
    const PathFor path(fake_lp("printf '%s\\n' \"$@\" > '" + (jobs / "args").string() + "'\n" +
                               "for last; do :; done\ncp \"$last\" '" + (jobs / "page.png").string() +
                               "'\n"));
    route_printers(host, "", "lp", temp_dir().string());
    print_and_report(1);

    std::vector<std::string> args;
    std::istringstream lines(file_text(jobs / "args"));
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "-t");
    EXPECT_EQ(args[1], "Tessaro LPT2 page 1");
    EXPECT_EQ(args[2], "-o");
    EXPECT_EQ(args[3], "fit-to-page");
    EXPECT_FALSE(fs::exists(args[4])) << "the copy handed to lp is left behind";
    EXPECT_EQ(fs::path(args[4]).extension(), ".png");

    PrinterPage page;
    int dpi = 0;
    ASSERT_TRUE(read_page(jobs / "page.png", &page, &dpi));
    EXPECT_EQ(dpi, 360);
    // The sheet is 8.5 by 11 inches: 3060 / 360 and 3960 / 360.
    EXPECT_EQ(page.width, 3060);
    EXPECT_EQ(page.height, 3960);
    // The screen is colour 0 but for one pixel: the first band's first column lacks its top pin.
    EXPECT_EQ(dots(page, 0, 108, 2, 9, 2), (std::vector<std::string>{".#", "##"}));
    EXPECT_EQ(printer_outcome(1).where, "lp");
    EXPECT_EQ(trace.statuses().back(), "PAGE SENT TO THE PRINT QUEUE");
    EXPECT_FALSE(fs::exists(temp_path("tessaro-page-001.png")));
}

TEST_F(PrinterPortsTest, SuccessfulPrintsSayWhereThePageWent) {
    start_screen(false);
    print_and_report(0);
    route_printers(host, "", temp_path("out.prn").string(), temp_dir().string());
    print_and_report(1);
    // The status line carries the file name alone, while the trace's dest keeps the full path.
    EXPECT_EQ(trace.statuses(),
              (std::vector<std::string>{"PAGE SAVED AS tessaro-page-001.png", "PRINTED TO out.prn"}));
    const std::vector<TraceRecord> traced = trace.of("print");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0].str("dest"), temp_path("tessaro-page-001.png").string());
    EXPECT_EQ(traced[1].str("dest"), temp_path("out.prn").string());
}

struct FailureCase {
    const char* name;
    std::string destination;  // of LPT1: "lp", a file, or "" for pages in `page_directory`
    std::string page_directory;
    std::string lp_script;  // the fake lp; empty: there is none
    PrinterFailure failure;
    const char* message;
};

class PrinterFailures : public PrinterPortsTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever goes wrong, the print runs to its end, the BIOS reports an I/O error, and the player is
// told after the print and acknowledges it.
TEST_P(PrinterFailures, LostPrintIsReportedAfterThePrint) {
    const FailureCase& c = GetParam();
    if (c.destination == "/dev/full" && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    start_screen(false);
    // With a regular file where a directory is needed, no path below it can be opened or created,
    // even by root.
    std::ofstream(temp_path("plain-file")) << "not a directory";
    // A relative name such as plain-file/out.prn is placed under the case's directory; an empty
    // name, an absolute path and lp pass unchanged.
    route_printers(host,
                   c.destination.empty() || c.destination[0] == '/' || c.destination == "lp"
                       ? c.destination
                       : temp_path(c.destination).string(),
                   "", temp_path(c.page_directory.empty() ? "" : c.page_directory).string());
    // Without a script, PATH names a directory this test does not create, so no lp is found.
    const PathFor path(c.lp_script.empty() ? temp_path("no-commands").string() : fake_lp(c.lp_script));
    // The 350 rows make 43 full bands of 8 and one of 6, so 44 empty batches. The space comes
    // after them, to answer the prompt and not a poll during the print.
    host.batches.resize(44);  // the keyboard polls between bands
    host.then_key(char_space, scan_space);

    print_and_report(0);
    EXPECT_EQ(printer_outcome(0).failure, c.failure);
    EXPECT_EQ(printer_outcome(0).pages, 0);
    // The error outlasts the report: one more byte still gets 0x18, which in the BIOS printer
    // status is selected (0x10) with I/O error (0x08).
    EXPECT_EQ(bios_print_char(0, 0x0D), 0x18);
    EXPECT_EQ(trace.statuses().back(), std::string(c.message) + ":PRESS ANY KEY");
}

// The cases fail at different stages: /dev/full can be opened but fails each write for lack of
// space, while the refusing lp is found and run but exits with status 1.
INSTANTIATE_TEST_SUITE_P(
    Destinations, PrinterFailures,
    ::testing::Values(
        FailureCase{"PageDirectoryCannotBeWritten", "", "plain-file/pages", "", PrinterFailure::cannot_write,
                    "CANNOT SAVE THE PAGE"},
        FailureCase{"ByteFileCannotBeWritten", "plain-file/out.prn", "", "", PrinterFailure::cannot_write,
                    "CANNOT WRITE PRINT FILE"},
        FailureCase{"DiskFull", "/dev/full", "", "", PrinterFailure::disk_full, "DISK FULL: PRINT LOST"},
        FailureCase{"NoLpCommand", "lp", "", "", PrinterFailure::no_print_queue, "PRINT QUEUE NOT FOUND"},
        FailureCase{"LpRefuses", "lp", "", "echo 'lp: no default destination' >&2\nexit 1\n",
                    PrinterFailure::queue_refused, "PRINT QUEUE REFUSED PAGE"}),
    CaseName());

TEST_F(PrinterPortsTest, PortsBeyondLpt2TimeOut) {
    // Ports count from 0, so 2 is LPT3. It answers with the BIOS time-out bit alone, and the byte
    // is not counted.
    EXPECT_EQ(bios_print_char(2, 'I'), 0x01);
    EXPECT_EQ(printer_outcome(2).bytes, 0);
}

}  // namespace
