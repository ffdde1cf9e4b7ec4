// What the result view shows: the figure tiles, their texts and colours, and the banner kinds.
#pragma once

#include "settings/settings.hpp"

#include <array>
#include <string>
#include <string_view>

#include "run/report_totals.hpp"

namespace corvantis {

struct Tile {
    double ReportTotals::*key;
    const char* caption;
    int decimals;  // 2: amount, 0: whole rupees, -1: a count
};

inline constexpr std::array<Tile, 8> TILES{{
    {&ReportTotals::sd, "Short deduction (Rs)", 2},
    {&ReportTotals::sp, "Short payment (Rs)", 2},
    {&ReportTotals::lp, "Interest on late payment (Rs)", 0},
    {&ReportTotals::ld, "Interest on late deduction (Rs)", 0},
    {&ReportTotals::fee, "Late filing fee (Rs)", 0},
    {&ReportTotals::pan, "PAN error rows", -1},
    {&ReportTotals::high, "High-severity warnings", -1},
    {&ReportTotals::net, "Net payable, estimated (Rs)", 0},
}};

inline constexpr const char* TILE_BACKGROUND = "#F7F9FC";
inline constexpr const char* TILE_ABOVE_ZERO = "#B03A2E";

struct BannerKind {
    std::string_view kind;
    const char* background;
    const char* text;
};

inline constexpr std::array<BannerKind, 3> BANNER_KINDS{{
    {"issue", "#FFF1D6", "#7A4B00"},
    {"clean", "#E3F4E6", "#1E5E2B"},
    {"failed", "#FBDADA", "#8A1C1C"},
}};

// The colours of banner `kind`; an unknown kind gets the colours of "failed".
const BannerKind& banner_kind(std::string_view kind);

// The value text of a tile: 1234.5 with 2 decimals -> "1,234.50"; 2.5 with 0 -> "2"; 3 as a
// count -> "3"; amounts grouped as `grouping` says.
std::string tile_text(double value, int decimals,
                      DigitGrouping grouping = DigitGrouping::International);
// The colour of a tile's value: above zero "#B03A2E", otherwise navy.
const char* tile_colour(double value);

}  // namespace corvantis
