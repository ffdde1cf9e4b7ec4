// The report's shared styling: fonts, fills, borders and number formats, and the cache that
// turns a cell style into one workbook format.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string_view>

#include <xlsxwriter.h>

#include "forecast/result.hpp"

namespace corvantis {

inline constexpr const char* FONT = "Arial";

// Colours, RGB in hexadecimal. NO_COLOUR marks a colour or fill that is not set.
inline constexpr std::uint32_t NO_COLOUR = 0xFFFFFFFFu;
inline constexpr std::uint32_t HDR_FILL = 0x1F3864;  // navy, column header rows
inline constexpr std::uint32_t TOT_FILL = 0xF2F2F2;  // light grey, total rows
inline constexpr std::uint32_t THIN = 0xBFBFBF;      // the thin border line on all four sides
inline constexpr std::uint32_t WHITE = 0xFFFFFF;
inline constexpr std::uint32_t TITLE_COLOUR = 0x1F3864;
inline constexpr std::uint32_t SUBTITLE_COLOUR = 0x595959;
inline constexpr std::uint32_t FOOTER_COLOUR = 0x808080;

// Fill of a severity cell.
constexpr std::uint32_t sev_fill(Severity s) {
    switch (s) {
        case Severity::High:
            return 0xF8CBAD;
        case Severity::Medium:
            return 0xFFE699;
        case Severity::Low:
            return 0xDDEBF7;
        case Severity::Info:
            return 0xEDEDED;
    }
    return WHITE;
}

// Number formats.
inline constexpr std::string_view AMT = "#,##0.00;[Red]-#,##0.00;-";
inline constexpr std::string_view INT = "#,##0;[Red]-#,##0;-";
// The amount formats grouped the Indian way, for amounts of 6 or 7 whole digits (lakhs), 8 or 9
// (crores), and so on up to 15: three digits, then pairs. A spreadsheet format has room for two
// conditions only, too few for lakhs, crores and negative amounts at once (and LibreOffice drops
// the minus sign of a negative amount that falls into the last part of a conditional format), so
// each cell takes the plain format that fits its own amount; below a lakh both groupings agree
// and the cell keeps AMT or INT.
inline constexpr std::string_view AMT_INDIAN[] = {
    "##\\,##\\,##0.00;[Red]-##\\,##\\,##0.00;-",
    "##\\,##\\,##\\,##0.00;[Red]-##\\,##\\,##\\,##0.00;-",
    "##\\,##\\,##\\,##\\,##0.00;[Red]-##\\,##\\,##\\,##\\,##0.00;-",
    "##\\,##\\,##\\,##\\,##\\,##0.00;[Red]-##\\,##\\,##\\,##\\,##\\,##0.00;-",
    "##\\,##\\,##\\,##\\,##\\,##\\,##0.00;[Red]-##\\,##\\,##\\,##\\,##\\,##\\,##0.00;-",
};
inline constexpr std::string_view INT_INDIAN[] = {
    "##\\,##\\,##0;[Red]-##\\,##\\,##0;-",
    "##\\,##\\,##\\,##0;[Red]-##\\,##\\,##\\,##0;-",
    "##\\,##\\,##\\,##\\,##0;[Red]-##\\,##\\,##\\,##\\,##0;-",
    "##\\,##\\,##\\,##\\,##\\,##0;[Red]-##\\,##\\,##\\,##\\,##\\,##0;-",
    "##\\,##\\,##\\,##\\,##\\,##\\,##0;[Red]-##\\,##\\,##\\,##\\,##\\,##\\,##0;-",
};
inline constexpr std::string_view RATE_FMT = "0.0000";
inline constexpr std::string_view COUNT_FMT = "0";
inline constexpr std::string_view DATE_FMT = "DD-MMM-YYYY";

// The number format that shows `value` in a cell of format `num_format` under `grouping`: AMT or
// INT grouped the Indian way for an amount of a lakh or more (whole digits counted after
// rounding as the format rounds), any other format as it is.
std::string_view grouped_format(std::string_view num_format, double value, DigitGrouping grouping);

enum class HAlign : std::uint8_t { None, Left, Centre };
enum class VAlign : std::uint8_t { None, Top, Centre };

// Everything the writer sets on a cell. Cells are written once, in their final style.
struct CellStyle {
    int size = 9;  // points
    bool bold = false;
    bool italic = false;
    std::uint32_t colour = NO_COLOUR;
    std::uint32_t fill = NO_COLOUR;
    bool border = false;  // THIN on all four sides
    HAlign halign = HAlign::None;
    VAlign valign = VAlign::None;
    bool wrap = false;
    std::string_view num_format;  // one of the constants above, or empty

    auto operator<=>(const CellStyle&) const = default;
};

// One workbook format per distinct CellStyle; the workbook owns the formats.
class Styles {
  public:
    // Amount formats (AMT, INT) grouped as `grouping` says.
    explicit Styles(lxw_workbook* workbook,
                    DigitGrouping grouping = DigitGrouping::International)
        : workbook_(workbook), grouping_(grouping) {}
    lxw_format* format(const CellStyle& style);
    // The format of `style` for a cell that shows `value`: see grouped_format.
    lxw_format* format(CellStyle style, double value);
    bool grouped_by_value() const { return grouping_ != DigitGrouping::International; }

  private:
    lxw_workbook* workbook_;
    DigitGrouping grouping_;
    std::map<CellStyle, lxw_format*> formats_;
};

}  // namespace corvantis
