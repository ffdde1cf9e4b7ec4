// Batch mode: forecast every statement given on the command line.
#pragma once

#include <string>
#include <vector>

namespace corvantis {

// Loads the settings once, runs each path in order and prints each summary followed by a
// separator line when standard output exists. Errors pass through to the caller; reports already
// written stay.
void run_batch(const std::vector<std::string>& paths);

// The error text of a failed statement: "corvantis: {path}: {message}".
std::string statement_error(const std::string& path, const std::string& message);

}  // namespace corvantis
