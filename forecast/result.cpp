/*
 * Stores what a forecast finds and keeps alive the memory that its string views and row pointers
 * refer to. Texts made during the run go through keep() into the Result's own pool, while the
 * statement's text and rows are handed over through hold(). The warn functions append rows that
 * rely on both: they keep the texts passed to them, but take a deductee row's PAN and name as they
 * are.
 */
#include "forecast/result.hpp"

#include <iterator>

namespace corvantis {

std::string_view Result::keep(std::string_view text) {
    if (text.empty()) return {};
    if (const auto it = kept_->find(text); it != kept_->end()) return *it;
    const std::string_view stored = own_->add(text);
    // The set must hold the pool's view, since the caller's text may be gone after the call.
    kept_->insert(stored);
    return stored;
}

void Result::take_warnings(std::size_t at, Result&& other) {
    const auto moved = [](auto it) { return std::make_move_iterator(it); };
    const auto split = warnings.begin() + static_cast<std::ptrdiff_t>(at);
    // With warnings a, b, c and at = 1, taking x, y gives a, x, y, b, c by the plain insert; a
    // longer list gets a put before it and b, c after it, for the same order. at must not exceed
    // the number of warnings.
    if (other.warnings.size() > warnings.size()) {
        // Built around the longer list, which then is not copied.
        other.warnings.insert(other.warnings.begin(), moved(warnings.begin()), moved(split));
        other.warnings.insert(other.warnings.end(), moved(split), moved(warnings.end()));
        warnings = std::move(other.warnings);
    } else {
        warnings.insert(split, moved(other.warnings.begin()), moved(other.warnings.end()));
    }
    other.warnings.clear();
    // The moved rows still view texts in the other Result's pool, so that pool must live on here.
    held_.push_back(other.own_);
    held_.insert(held_.end(), other.held_.begin(), other.held_.end());
}

void Result::hold(std::shared_ptr<const TextPool> statement_text) {
    held_.push_back(std::move(statement_text));
}

const std::vector<DeducteeRow>& Result::hold(std::vector<DeducteeRow>&& rows) {
    auto held = std::make_shared<const std::vector<DeducteeRow>>(std::move(rows));
    const std::vector<DeducteeRow>& out = *held;
    held_.push_back(std::move(held));
    return out;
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

void warn_naming_row(Result& result, Severity severity, std::string_view area, WarningRef cd,
                     WarningRef dd, const DeducteeRow& row, std::string issue,
                     std::string_view action) {
    result.warnings.push_back(WarningRow{severity, result.keep(area), std::move(cd), std::move(dd),
                                         row.pan(), row.name(), std::move(issue),
                                         result.keep(action)});
}

void warn_on_row(Result& result, Severity severity, std::string_view area, const DeducteeRow& row,
                 std::string issue, std::string_view action) {
    warn_naming_row(result, severity, area, row.cd, row.no, row, std::move(issue), action);
}

}  // namespace corvantis
