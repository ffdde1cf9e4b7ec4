#include "forecast/result.hpp"

#include <iterator>

namespace corvantis {

std::string_view Result::keep(std::string_view text) {
    if (text.empty()) return {};
    if (const auto it = kept_->find(text); it != kept_->end()) return *it;
    const std::string_view stored = own_->add(text);
    kept_->insert(stored);
    return stored;
}

void Result::take_warnings(std::size_t at, Result&& other) {
    warnings.insert(warnings.begin() + static_cast<std::ptrdiff_t>(at),
                    std::make_move_iterator(other.warnings.begin()),
                    std::make_move_iterator(other.warnings.end()));
    other.warnings.clear();
    held_.push_back(other.own_);
    held_.insert(held_.end(), other.held_.begin(), other.held_.end());
}

void Result::hold(std::shared_ptr<const TextPool> statement_text) {
    held_.push_back(std::move(statement_text));
}

std::string_view Result::header_value(std::string_view label) const {
    for (const auto& [l, v] : header)
        if (l == label) return v;
    return {};
}

void warn(Result& result, Severity severity, std::string_view area, WarningRef cd, WarningRef dd,
          std::string_view pan, std::string_view name, std::string issue, std::string_view action) {
    result.warnings.push_back(WarningRow{severity, result.keep(area), std::move(cd), std::move(dd),
                                         result.keep(pan), result.keep(name), std::move(issue),
                                         result.keep(action)});
}

void warn_on_row(Result& result, Severity severity, std::string_view area, const DeducteeRow& row,
                 std::string issue, std::string_view action) {
    result.warnings.push_back(WarningRow{severity, result.keep(area), row.cd, row.no, row.pan(),
                                         row.name(), std::move(issue), result.keep(action)});
}

}  // namespace corvantis
