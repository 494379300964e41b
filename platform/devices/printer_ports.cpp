/*
 * Routes each byte of the BIOS printer service by its port's destination: through the emulated
 * printer, whose finished pages become PNG files or print jobs, or straight into a byte file. Each
 * port keeps its own printer, open file and outcome in one shared object, while the page number is
 * common to both, so their page files form one series. A failure is recorded in the outcome and
 * decides the status returned for this byte and later ones until the outcome is cleared.
 */
#include "platform/devices/printer_ports.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/devices/dot_matrix_printer.h"
#include "platform/devices/print_queue.h"
#include "platform/formats/png_file.h"
#include "platform/services/plain_file.h"

std::string printer_destination[2];
std::string printer_page_directory;

namespace {

constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_io_error = 0x18;
constexpr uint8_t status_time_out = 0x01;
constexpr uint8_t form_feed = 0x0C;
constexpr int last_page_number = 99999;

struct PrinterPort {
    DotMatrixPrinter printer;
    std::FILE* byte_file = nullptr;  // open from the first byte of a page to its form feed
    bool byte_file_failed = false;   // the page's bytes are lost; the next page tries again
    int pages_queued = 0;
    PrinterOutcome outcome;
};

struct PrinterPorts {
    PrinterPort port[2];
    int next_page_number = 1;
};

PrinterPorts printer_ports;

// Later failures do not replace the first, so the message after a print names what went wrong
// first.
void fail(PrinterOutcome& outcome, PrinterFailure failure) {
    if (outcome.failure == PrinterFailure::none) outcome.failure = failure;
}

// The first page file that does not exist yet, created so that no earlier page can be replaced.
std::FILE* create_page_file(std::string* path) {
    // n refers to the shared counter, so numbers found taken are not tried again for the next
    // page.
    for (int& n = printer_ports.next_page_number; n <= last_page_number; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tessaro-page-%03d.png", n);
        *path = printer_page_directory.empty()
                    ? name
                    : (std::filesystem::path(printer_page_directory) / name).string();
        std::FILE* file = std::fopen(path->c_str(), "wbx");
        if (file != nullptr) {
            // Returning skips the loop's own increment, so the number is used up here.
            ++n;
            return file;
        }
        // Only a taken name is worth another number; a missing directory would fail the same way
        // for each one.
        if (errno != EEXIST) return nullptr;
    }
    // save_page turns errno into a failure, so running out of numbers has to set one.
    errno = EEXIST;
    return nullptr;
}

PrinterFailure save_page(const PrinterPage& page, std::string* path) {
    std::FILE* file = create_page_file(path);
    if (file == nullptr) return printer_write_failure(errno);
    const bool written = png_write_bilevel(file, page);
    // Kept before fclose, which can change errno. If the write went well and the close failed, the
    // close's own errno is used instead.
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return PrinterFailure::none;
    const PrinterFailure failure = printer_write_failure(written ? errno : error);
    // A partial page is removed, though its number stays used.
    std::remove(path->c_str());
    return failure;
}

void deliver_page(uint8_t port, const PrinterPage& page) {
    PrinterPort& p = printer_ports.port[port];
    PrinterFailure failure = PrinterFailure::none;
    if (printer_destination[port] == "lp") {
        p.outcome.where = "lp";
        // The job number counts submissions on this port, failed ones included, from 1.
        const std::string title =
            "Tessaro LPT" + std::to_string(port + 1) + " page " + std::to_string(++p.pages_queued);
        failure = print_queue_submit(page, title);
    } else {
        failure = save_page(page, &p.outcome.where);
    }
    if (failure == PrinterFailure::none)
        ++p.outcome.pages;
    else
        fail(p.outcome, failure);
}

// The raw stream, appended to the file a page at a time: each form feed closes it, so what was
// printed is on disk when the print ends.
void write_raw(PrinterPort& p, const std::string& path, uint8_t character) {
    p.outcome.where = path;
    // One attempt a page: after a failed open the remaining bytes are dropped until a form feed
    // clears the flag.
    if (p.byte_file == nullptr && !p.byte_file_failed) {
        // A pipe nobody reads loses the print rather than keep the game waiting.
        const int fd = open_output_file(path, OutputOpen::append);
        p.byte_file = fd < 0 ? nullptr : fdopen(fd, "ab");
        if (p.byte_file == nullptr && fd >= 0) ::close(fd);
        if (p.byte_file == nullptr) {
            fail(p.outcome, printer_write_failure(errno));
            p.byte_file_failed = true;
        }
    }
    if (p.byte_file != nullptr) std::fputc(character, p.byte_file);
    if (character != form_feed) return;
    if (p.byte_file != nullptr) {
        // A failed fputc leaves the stream's error flag set, so this one check covers the whole
        // page.
        const bool written = std::fflush(p.byte_file) == 0 && std::ferror(p.byte_file) == 0;
        const int error = errno;
        const bool closed = std::fclose(p.byte_file) == 0;
        p.byte_file = nullptr;
        if (written && closed)
            ++p.outcome.pages;
        else
            fail(p.outcome, printer_write_failure(written ? errno : error));
    }
    p.byte_file_failed = false;
}

}  // namespace

uint8_t bios_print_char(uint8_t port, uint8_t character) {
    if (port > 1) return status_time_out;
    PrinterPort& p = printer_ports.port[port];
    ++p.outcome.bytes;
    const std::string& destination = printer_destination[port];
    if (destination.empty() || destination == "lp") {
        p.printer.receive(character);
        while (p.printer.has_page())
            deliver_page(port, p.printer.take_page());
    } else {
        write_raw(p, destination, character);
    }
    return p.outcome.failure == PrinterFailure::none ? status_ready : status_io_error;
}

const PrinterOutcome& printer_outcome(uint8_t port) {
    static const PrinterOutcome no_printer;
    return port <= 1 ? printer_ports.port[port].outcome : no_printer;
}

void printer_outcome_clear(uint8_t port) {
    if (port <= 1) printer_ports.port[port].outcome = PrinterOutcome{};
}

void printer_ports_reset() {
    for (PrinterPort& p : printer_ports.port) {
        // Closed before the assignment below, which overwrites the pointers.
        if (p.byte_file != nullptr) std::fclose(p.byte_file);
    }
    printer_ports = PrinterPorts{};
    printer_destination[0].clear();
    printer_destination[1].clear();
    printer_page_directory.clear();
}
