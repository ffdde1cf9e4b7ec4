// Batch mode: forecast every statement given on the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvantis {

// One argument of the batch: a statement path, or an argument that already failed (a wildcard
// that matches no file) with its error message.
struct BatchItem {
    std::string path;
    std::string error;
};

struct BatchOptions {
    bool keep_going = false;  // a failed statement does not stop the run
    bool json = false;        // one JSON line per statement instead of the summary text
    std::optional<std::filesystem::path> portfolio;  // the portfolio workbook to write
    bool tax_year = false;  // each deductor's quarters of a year in order, carried forward
};

// Loads the settings once and runs each item in order; taken by tax year, the statements of one
// TAN, form and year run together in quarter order where the first of them stands. Each summary (or
// JSON line) goes to standard output when there is one; each failed statement's error line goes to
// the error output. Without keep_going the run stops at the first failed statement. A portfolio,
// when asked for, lists every statement run. Returns the exit status: 0 when every statement was
// forecast, 1 otherwise. An error of the settings or of the portfolio passes through.
int run_batch(const std::vector<BatchItem>& items, const BatchOptions& options);

// The error text of a failed statement: "corvantis: {path}: {message}".
std::string statement_error(const std::string& path, const std::string& message);

}  // namespace corvantis
