// The title lines at the top of a sheet: the three of a detail sheet, the two of a portfolio's
// sheet.
#pragma once

#include <string>
#include <string_view>

#include <xlsxwriter.h>

#include "forecast/result.hpp"
#include "report/styles.hpp"

namespace corvantis {

// "{deductor}  |  TAN {tan}  |  Form {form}  |  {quarter} {financial_year}" from the header block.
std::string deductor_line(const Result& result);

// Writes `text` in A1, the deductor line in A2 and `sub` in A3.
void title(Styles& styles, lxw_worksheet* ws, std::string_view text, std::string_view sub,
           const Result& result);

// Writes `text` in A1, large, and `sub` in A2.
void title(Styles& styles, lxw_worksheet* ws, std::string_view text, std::string_view sub);

}  // namespace corvantis
