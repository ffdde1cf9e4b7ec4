// The deductor's PAN status list (downloaded from the department's PAN verification pages), as
// read from its CSV or .xlsx file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.hpp"

namespace corvantis {

// A PAN's status, from the best to the worst: a PAN listed twice keeps the worse.
enum class PanStatus { Fine, Unknown, Inoperative, Invalid };

struct PanListing {
    PanStatus status = PanStatus::Unknown;
    std::string text;  // the status as the list words it (trimmed)
};

struct PanStatusList {
    std::string file_name;  // the file's name without its folder, UTF-8
    LocalTime modified;     // the file's modification time, local clock
    // By PAN, trimmed and upper-cased as the statement reader keeps a deductee's PAN.
    std::map<std::string, PanListing> pans;
    // The texts of the statuses left unknown, each once, in the order the list gives them.
    std::vector<std::string> unknown_texts;

    std::size_t pan_count() const { return pans.size(); }
};

// Reads the list at `path`: CSV (comma, semicolon or tab; UTF-8 with or without a byte-order
// mark) or an .xlsx workbook's first sheet, found by content, not by the file's extension.
// Every problem (unreadable, not a list, no header row, no PANs, a workbook beyond the limits)
// is an Error whose message begins with the path.
PanStatusList read_pan_status_list(const std::filesystem::path& path);

// The list held in memory, `name` standing for the file in messages (the fuzz target's entry).
PanStatusList pan_status_list_of(std::string_view bytes, const std::string& name);

}  // namespace corvantis
