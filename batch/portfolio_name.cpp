/*
 * Formats the given moment into a file name and joins it to the first statement's folder, without
 * looking whether such a file exists.
 */
#include "batch/portfolio_name.hpp"

#include <cstdio>

namespace corvantis {

std::filesystem::path portfolio_path(const std::filesystem::path& first_statement,
                                     const LocalTime& now) {
    char name[64];
    std::snprintf(name, sizeof name, "Corvantis_Portfolio_%04d-%02u-%02u_%02d%02d%02d.xlsx",
                  static_cast<int>(now.date.year()), static_cast<unsigned>(now.date.month()),
                  static_cast<unsigned>(now.date.day()), now.hour, now.minute, now.second);
    // A bare file name has an empty parent, giving a relative path.
    return first_statement.parent_path() / name;
}

}  // namespace corvantis
