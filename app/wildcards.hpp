// Wildcards as a Windows user expects them. cmd.exe hands "*" and "?" to the program as they
// were typed; the program expands them itself. Other systems' shells have expanded them before
// the program starts, so there this is not used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_item.hpp"

namespace corvantis {

// Whether `name` matches `pattern`: "*" stands for any run of characters, "?" for one; letters
// match whatever their case, as Windows file names do.
bool wildcard_match(std::string_view pattern, std::string_view name);

// The batch items of the command line's statement paths. A path whose file name holds "*" or
// "?" becomes the files of its folder that match, sorted by name (folders are not statements);
// one that matches nothing becomes an item with the error "No file matches this pattern.".
// Wildcards in the folder part are taken as they are.
std::vector<BatchItem> expand_wildcards(const std::vector<std::string>& paths);

}  // namespace corvantis
