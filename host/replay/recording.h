// A recording of a game: what is needed to start the same game again (the options that shape it,
// the game's own arguments, the pictures it could choose from, each with a checksum), every input
// poll that brought input or moved the clock, with its emulated time, and what became of each
// printed page or byte. docs/records.md describes the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

struct RecordedPicture {
    std::string name;  // as the DOS directory search lists it
    uint32_t checksum = 0;
    bool operator==(const RecordedPicture&) const = default;
};

struct RecordedPoll {
    uint64_t index = 0;  // the poll's number in the run, from 1
    int64_t now_us = 0;  // the emulated time it was taken at
    HostInput input;
};

// A screenshot the recorded run's script took, at the poll that took it.
struct RecordedShot {
    uint64_t index = 0;  // the poll's number in the run, from 1
    int64_t now_us = 0;  // the emulated time it was taken at
    std::string name;    // the file the script named
    bool operator==(const RecordedShot&) const = default;
};

// Printer hand-overs in a row that came back the same.
struct RecordedDeliveries {
    uint64_t count = 0;
    PrintDelivery delivery;
};

struct Recording {
    std::vector<std::string> options;    // command-line options, each a token
    std::vector<std::string> game_args;  // the game's own arguments
    std::vector<RecordedPicture> pictures;
    std::vector<RecordedPoll> polls;
    std::vector<RecordedDeliveries> deliveries;
    std::vector<RecordedShot> shots;
};

// Version 2 added the shots; a version 1 recording is read as before and holds none.
inline constexpr const char* recording_header = "tessaro recording 2";

// The lines of each part, as the recording host writes them one by one.
std::string recording_start_text(const Recording& start);
std::string recorded_poll_line(const RecordedPoll& poll);
std::string recorded_deliveries_line(const RecordedDeliveries& deliveries);
std::string recorded_shot_line(const RecordedShot& shot);
inline constexpr const char* recording_end_line = "end\n";

// False with the line and what is wrong with it in *error.
bool parse_recording(const std::string& text, Recording* out, std::string* error);

// FNV-1a over `size` bytes, going on from `sum` (start with checksum_start).
inline constexpr uint32_t checksum_start = 2166136261u;
uint32_t checksum_bytes(uint32_t sum, const uint8_t* bytes, size_t size);
