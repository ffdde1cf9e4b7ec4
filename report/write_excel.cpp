#include "report/write_excel.hpp"

namespace corvantis {

void write_excel(const Result&, const std::filesystem::path&) {}

}  // namespace corvantis
