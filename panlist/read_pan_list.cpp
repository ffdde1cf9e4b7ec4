/*
 * Joins the file reader and the list builder into two entry points. The one for a path loads the
 * bytes and passes them to the one for memory, which parses them and puts the name before any
 * Error; the first then fills in the file's name and time.
 */
#include <chrono>
#include <string>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "base/utf8_path.hpp"
#include "panlist/list_builder.hpp"
#include "panlist/list_file.hpp"
#include "panlist/pan_list.hpp"

namespace corvantis {

namespace {

PanStatusList list_of_bytes(std::string_view bytes) {
    ListBuilder builder;
    // The delimiter trial uses the same header_of as the builder, so both agree on what a header
    // row is; only the match counts there, hence row 0.
    list_rows(
        bytes, "PAN status list",
        [](const Cells& cells) { return header_of(cells, 0).has_value(); },
        [&](std::size_t number, Cells& cells) { return builder.take(number, cells); });
    return builder.finish();
}

// The file's modification time on the local clock.
LocalTime modified_time(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // A time that cannot be read leaves a default LocalTime and does not reject the list.
    if (ec) return {};
    const auto system = std::chrono::file_clock::to_sys(written);
    return local_time_of(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
}

}  // namespace

PanStatusList pan_status_list_of(std::string_view bytes, const std::string& name) {
    PanStatusList list;
    try {
        list = list_of_bytes(bytes);
    } catch (const Error& e) {
        throw Error(name + ": " + valid_utf8(e.what()));
    }
    list.file_name = name;
    return list;
}

PanStatusList read_pan_status_list(const std::filesystem::path& path) {
    const std::string shown = utf8_of_path(path);
    std::string bytes;
    try {
        bytes = read_list_bytes(path, "PAN status list");
    } catch (const Error& e) {
        throw Error(shown + ": " + e.what());
    }
    PanStatusList list = pan_status_list_of(bytes, shown);
    // Replaces the full path, which was passed for the error messages.
    list.file_name = utf8_of_path(path.filename());
    list.modified = modified_time(path);
    return list;
}

}  // namespace corvantis
