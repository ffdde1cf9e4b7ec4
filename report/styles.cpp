/*
 * Turns cell styles into workbook formats, building one per distinct style and handing back the
 * same pointer afterwards. A cell that shows an amount goes through the overload taking a value,
 * which settles the number format with grouped_format before the same lookup. The cached pointers
 * belong to the workbook, so they serve only while it is open.
 */
#include "report/styles.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/error.hpp"

namespace corvantis {

std::string_view grouped_format(std::string_view num_format, double value, DigitGrouping grouping) {
    const bool amount = num_format == AMT, whole = num_format == INT;
    if (grouping != DigitGrouping::Indian || (!amount && !whole) || !std::isfinite(value))
        return num_format;
    // The whole digits of the amount as the format shows it (99999.996 shows as 1,00,000.00).
    const double shown = std::abs(whole ? std::round(value) : std::round(value * 100) / 100);
    // 100000 passes five steps (10 to 100000) and counts 6 digits; 0 stays at 1. Counting stops at
    // 15, so longer amounts share the last format.
    int digits = 1;
    for (double at = 10; at <= shown && digits < 15; at *= 10) ++digits;
    if (digits <= 5) return num_format;
    // At least 6 digits remain here, so the index cannot wrap below 0: 1234567 gives pairs 1,
    // index 0, shown as 12,34,567.
    const std::size_t pairs = static_cast<std::size_t>(digits - 4) / 2;  // 6-7: 1, 8-9: 2, ...
    const std::size_t at = std::min(pairs, std::size(AMT_INDIAN)) - 1;
    return amount ? AMT_INDIAN[at] : INT_INDIAN[at];
}

lxw_format* Styles::format(const CellStyle& style) {
    // The key holds num_format as a view, so its text must outlive this object.
    if (const auto it = formats_.find(style); it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(workbook_);
    if (f == nullptr) throw Error("Could not create a cell format for the report.");
    format_set_font_name(f, FONT);
    format_set_font_size(f, style.size);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.colour != NO_COLOUR) format_set_font_color(f, style.colour);
    if (style.fill != NO_COLOUR) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, style.fill);
    }
    if (style.border) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, THIN);
    }
    if (style.halign == HAlign::Left) format_set_align(f, LXW_ALIGN_LEFT);
    if (style.halign == HAlign::Centre) format_set_align(f, LXW_ALIGN_CENTER);
    if (style.valign == VAlign::Top) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (style.valign == VAlign::Centre) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (style.wrap) format_set_text_wrap(f);
    if (!style.num_format.empty()) format_set_num_format(f, std::string(style.num_format).c_str());
    formats_.emplace(style, f);
    return f;
}

// Replacing the format before the lookup lets amounts of similar length share one entry.
lxw_format* Styles::format(CellStyle style, double value) {
    style.num_format = grouped_format(style.num_format, value, grouping_);
    return format(style);
}

}  // namespace corvantis
