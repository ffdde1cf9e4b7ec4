/*
 * Creates workbook formats on demand and hands out the same pointer for equal styles, so a format
 * must not be altered after it is returned: other cells may share it.
 */
#include "report/styles.hpp"

#include <string>

#include "base/error.hpp"

namespace corvantis {

lxw_format* Styles::format(const CellStyle& style) {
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
    // The C library needs a terminated string, which a string_view does not promise, hence the
    // copy.
    if (!style.num_format.empty()) format_set_num_format(f, std::string(style.num_format).c_str());
    // The stored key still views the number format text, so that text must live as long as this
    // cache, as the constants do.
    formats_.emplace(style, f);
    return f;
}

}  // namespace corvantis
