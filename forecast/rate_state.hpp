// What the rate assessment keeps across the row pass, and the pieces it is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forecast/rate_assessment.hpp"
#include "forecast/tax_year.hpp"

namespace corvantis {

// CPC treats rates within this many percentage points as the same.
constexpr double SAME_RATE = 0.05;

struct RateState {
    // Amount paid per PAN and section over the whole file, complete before the pass: the rows
    // (from `first_row`) numbered by their PAN and section, and the total of each number.
    const DeducteeRow* first_row = nullptr;
    std::vector<std::uint32_t> pan_section_of;
    std::vector<double> pan_section_total;
    // The total paid over the file to the PAN of `row` under its section.
    double pan_section_total_of(const DeducteeRow& row) const {
        return pan_section_total[pan_section_of[static_cast<std::size_t>(&row - first_row)]];
    }
    // Per PAN and section, its first row (as an index from `first_row`).
    std::vector<std::uint32_t> pan_section_first;
    // Kept only when the statement is forecast with the others of its tax year: per PAN and
    // section, the rows without TDS that passed because the file's total stayed within the
    // threshold, and the first of them.
    std::vector<std::uint32_t> excused_rows;
    std::vector<const DeducteeRow*> first_excused;
    void note_excused(const DeducteeRow& row) {
        if (excused_rows.empty()) return;
        const std::uint32_t group = pan_section_of[static_cast<std::size_t>(&row - first_row)];
        if (excused_rows[group]++ == 0) first_excused[group] = &row;
    }
    // Amount consumed per certificate number by earlier rows of the file.
    std::unordered_map<std::string_view, double> cert_usage;
    // Certificate numbers already warned about as missing from the settings.
    std::unordered_set<std::string_view> certs_warned;
};

// Why a row's required rate is what it is; each names its basis and fix texts.
enum class RateCase {
    NrNoPanForeignDetails,
    NrNoPanNoForeignDetails,
    NrTreatyRate,
    NrActRate,
    PanError,
    CertificateMissing,
    CertificateNotValid,
    CertificateLimitExceeded,
    CertificateRate,
    NoTdsThresholdCrossed,
    ActRate,
};

struct RateDecision {
    RateCase rate_case = RateCase::ActRate;
    double required_rate = 0;
    double certificate_rate = 0;         // certificate cases
    double within_limit = 0;             // limit exceeded
    double threshold = 0;                // threshold cases
    bool act_rate_matches_file = false;  // the file's rate is within 0.05 of the Act rate
};

// The rate in file: the row's rate unless 0, else TDS / amount * 100, else 0.
double stmt_rate(const DeducteeRow& row);

// Form 144: the required rate of a non-resident row.
RateDecision nr_required_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              const EngineValues& values);

// Form 140 and every other form: the required rate, or none when the row ends without one.
std::optional<RateDecision> resident_required_rate(const DeducteeRow& row,
                                                   const RowContext& context, double stmt,
                                                   RateState& state, const Settings& settings,
                                                   const EngineValues& values, Result& result);

// A certificate row without PAN error: missing certificate, validity, consumption and limit.
RateDecision certificate_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              RateState& state, const Settings& settings, Result& result);

// The section's PAN category against the deductee's (Form 140 path).
void section_pan_warnings(const DeducteeRow& row, const RowContext& context,
                          const Settings& settings, Result& result);

// TDS required, short deduction, category, interest and the ShortDeductionRow.
void record_short_deduction(const DeducteeRow& row, const RowContext& context, double stmt,
                            const RateDecision& decision, const RateState& state,
                            const Settings& settings, const EngineValues& values, Result& result);

// After the row pass of a statement forecast with the others of its tax year: the share it
// leaves for the later quarters (when asked for), and a warning for each PAN and section whose
// annual threshold the year's payments cross while rows without TDS passed within it.
void tax_year_figures(const RateState& state, const Settings& settings, const EngineValues& values,
                      const TaxYearPart& year, Result& result);

// The basis and fix texts of a decision.
std::string basis_text(const DeducteeRow& row, const RowContext& context,
                       const RateDecision& decision, const RateState& state,
                       const Settings& settings, const EngineValues& values);
std::string_view fix_text(const RateDecision& decision);

}  // namespace corvantis
