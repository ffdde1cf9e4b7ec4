// The portfolio's link to a report, in the form libxlsxwriter takes and spreadsheet programs
// resolve: a relative or absolute file reference, every character that a URI reserves or does
// not allow percent-encoded, so that any name a file can have comes back whole.
#pragma once

#include <filesystem>
#include <string>

namespace corvantis {

// "external:" and the link from the portfolio at `portfolio` to the report at `report`:
// relative to the portfolio's folder where the two share a drive, so that the link still works
// when the folder tree is moved as a whole; components separated by "\", which spreadsheet
// programs take on every system.
std::string report_link(const std::filesystem::path& report,
                        const std::filesystem::path& portfolio);

}  // namespace corvantis
