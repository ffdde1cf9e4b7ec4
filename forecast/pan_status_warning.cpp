/*
 * One pass over the rows gathers a set of PANs, which gives the count, and a list of status texts,
 * which gives the quotes; a single warning is then built from both.
 */
#include "forecast/pan_status_warning.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace corvantis {

namespace {

// The status texts a warning quotes.
constexpr std::size_t QUOTED_TEXTS = 3;

}  // namespace

void pan_status_warning(const StatementRecords& records, const EngineValues& values,
                        Result& result) {
    if (values.pan_status == nullptr) return;
    std::set<std::string_view> pans;
    std::vector<std::string_view> texts;  // each once, in the order the rows quote them
    for (const DeducteeRow& row : records.all_dd) {
        // A PAN with a fault of its own is not counted here, whatever the list says of it.
        if (values.pan_fault(row.pan()) != PanFault::None) continue;
        const PanListing* listing = values.pan_listing(row.pan());
        if (listing == nullptr || listing->status != PanStatus::Unknown) continue;
        // A PAN quoted on many rows counts once, and its later rows skip the text search below.
        if (!pans.insert(row.pan()).second) continue;
        if (std::find(texts.begin(), texts.end(), listing->text) == texts.end())
            texts.push_back(listing->text);
    }
    if (pans.empty()) return;
    std::string quoted;
    for (std::size_t i = 0; i < std::min(texts.size(), QUOTED_TEXTS); ++i)
        quoted += (i == 0 ? "\"" : ", \"") + std::string(texts[i]) + "\"";
    // With texts a, b, c and d the message quotes a, b and c and then the dots, while the count
    // still covers the PANs of all four.
    if (texts.size() > QUOTED_TEXTS) quoted += ", ...";
    const std::size_t n = pans.size();
    warn(result, Severity::Low, PAN_STATUS_AREA, {}, {}, "", "",
         std::to_string(n) +
             (n == 1 ? " PAN of this statement has" : " PANs of this statement have") +
             " a status in the PAN status list that is not understood (" + quoted +
             "); forecast as if operative",
         "Check these PANs' status on the e-filing portal's Verify PAN page");
}

}  // namespace corvantis
