// Reads an eTDS statement text file into its records.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/progress.hpp"
#include "statement/records.hpp"

namespace corvantis {

inline constexpr std::string_view NOT_A_STATEMENT =
    "This does not look like an eTDS statement text file (FH/BH record missing).";

// Reads the statement at `path`. Fails for a file that cannot be read, and for one without a
// file header or batch header line (NOT_A_STATEMENT). Reports how far it has read as the
// Reading stage and stops with Cancelled at a check point (every few megabytes) when asked.
StatementRecords parse_file(const std::filesystem::path& path, Progress& progress = no_progress());
// Only the batch header of the statement at `path` (the last, as parse_file takes it), without
// keeping the rest; none when the file cannot be read or has none.
std::optional<HeaderRecord> read_batch_header(const std::filesystem::path& path);
// The same for statement text already in memory (Latin-1 bytes).
StatementRecords parse_text(std::string_view content);

}  // namespace corvantis
