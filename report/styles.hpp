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
inline constexpr std::string_view RATE_FMT = "0.0000";
inline constexpr std::string_view COUNT_FMT = "0";
inline constexpr std::string_view DATE_FMT = "DD-MMM-YYYY";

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
    explicit Styles(lxw_workbook* workbook) : workbook_(workbook) {}
    lxw_format* format(const CellStyle& style);

  private:
    lxw_workbook* workbook_;
    std::map<CellStyle, lxw_format*> formats_;
};

}  // namespace corvantis
