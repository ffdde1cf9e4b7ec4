/*
 * Finds a banner's colours by a linear search and turns a tile's decimals code into one of three
 * formats.
 */
#include "gui/result_tiles.hpp"

#include "forecast/text_format.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

const BannerKind& banner_kind(std::string_view kind) {
    for (const BannerKind& k : BANNER_KINDS)
        if (k.kind == kind) return k;
    // The fallback is the last entry, so "failed" must stay last in BANNER_KINDS.
    return BANNER_KINDS.back();
}

std::string tile_text(double value, int decimals, DigitGrouping grouping) {
    if (decimals == 2) return fmt_amount(value, grouping);
    if (decimals == 0) return fmt_rupees(value, grouping);
    return fmt_whole(value);
}

const char* tile_colour(double value) {
    return value > 0 ? TILE_ABOVE_ZERO : NAVY;
}

}  // namespace corvantis
