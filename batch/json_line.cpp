#include "batch/json_line.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/utf8_path.hpp"
#include "batch/portfolio_columns.hpp"

namespace corvantis {

namespace {

// What the report's cell shows for a figure beyond any number (nlohmann would write null).
constexpr const char* NOT_A_NUMBER = "#NUM!";

}  // namespace

std::string json_line(const StatementOutcome& o) {
    nlohmann::ordered_json j;
    j["statement"] = o.statement;
    if (!o.ok()) {
        j["error"] = o.error;
    } else {
        j["report"] = utf8_of_path(o.report_path);
        // The figures, as the portfolio's columns give them.
        for (const PortfolioColumn& column : all_portfolio_columns()) {
            if (column.json_key.empty() || (column.present && !column.present(o))) continue;
            // The verdict whether the statement has defaults, by the window's banner rule, comes
            // just before its status.
            if (column.json_key == "/status") j["defaults_found"] = defaults_found(o.totals);
            nlohmann::ordered_json& at =
                j[nlohmann::ordered_json::json_pointer(std::string(column.json_key))];
            const PortfolioValue value = column.value(o);
            if (const std::string* text = std::get_if<std::string>(&value))
                at = *text;
            else if (!std::isfinite(std::get<double>(value)))
                at = NOT_A_NUMBER;  // JSON has no infinity; as the report shows it
            else if (column.kind == PortfolioKind::Count)  // a whole number
                at = static_cast<std::uint64_t>(std::get<double>(value));
            else
                at = std::get<double>(value);
        }
    }
    if (!o.year_group.empty()) j["tax_year_group"] = o.year_group;
    // Texts from a damaged statement may hold bytes that are not UTF-8: they are replaced, never
    // an error.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace corvantis
