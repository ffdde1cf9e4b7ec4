/*
 * Turns a decided rate into a report row when too little TDS was deducted. The entry function
 * works out the shortfall first and returns at once when there is none, so interest and texts are
 * prepared for short rows only. The decision's rate case selects an entry of one table: its basis
 * template is filled with the row's values, and its fix can give way to a more specific one. The
 * finished row points at the deductee row and holds views of texts, so both must outlive it.
 */
#include "forecast/record_short_deduction.hpp"

#include <cmath>
#include <stdexcept>
#include <variant>

#include "forecast/dates.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

struct CaseTexts {
    RateCase rate_case;
    std::string_view basis;
    std::string_view fix;
};

constexpr std::string_view ROUND_UP = "Round TDS up to the next rupee";
constexpr std::string_view NR_NO_PAN_FIX =
    "Obtain PAN (to claim DTAA) or deduct at the rate shown incl. cess";
constexpr std::string_view LOWER_THAN_ACT_FIX =
    "Deduct at the full Act rate, or quote a 395(1) certificate";

// A row whose PAN error comes from the PAN status list: its basis begins with the reason, and
// its fix asks for the PAN to be made operative.
constexpr std::string_view LIST_INOPERATIVE_BASIS = "PAN inoperative (PAN status list): ";
constexpr std::string_view LIST_INVALID_BASIS = "PAN invalid (PAN status list): ";
constexpr std::string_view LIST_FIX =
    "Ask the deductee to make the PAN operative (link it with Aadhaar) before filing, or deduct "
    "at the higher rate";

// A rate case that reaches the report needs an entry here, and each name in braces needs a branch
// in placeholder(); both are checked only when a row of that case is short, by a throw. The part
// after the colon picks the number format, so {act_rate:rate} goes through fmt_rate and
// {threshold:rupees} through fmt_rupees.
constexpr CaseTexts CASE_TEXTS[] = {
    {RateCase::NrNoPanForeignDetails,
     "No PAN, foreign details given: Act rate {act_rate:rate}% + {cess_percent:rate}% cess (DTAA "
     "rate not allowed without PAN)",
     NR_NO_PAN_FIX},
    {RateCase::NrNoPanNoForeignDetails, "No PAN and no foreign details: {required_rate:rate}%",
     NR_NO_PAN_FIX},
    {RateCase::NrTreatyRate, "DTAA rate {required_rate:rate}% as claimed (rounding check only)",
     ROUND_UP},
    {RateCase::NrActRate,
     "Act rate {act_rate:rate}% + {cess_percent:rate}% cess (surcharge not considered)",
     "Deduct at Act rate incl. cess, or claim DTAA rate with TRC/Form 10F"},
    {RateCase::PanError, "PAN error: higher of {higher_rate:rate}% or Act rate {act_rate:rate}%",
     "Obtain a valid PAN, or deduct at the higher rate"},
    {RateCase::CertificateMissing,
     "Certificate {certificate} (rate taken from file: {required_rate:rate}%)", ROUND_UP},
    {RateCase::CertificateNotValid,
     "Certificate {certificate} not valid on {base_date:date}: Act rate",
     "Deduct at Act rate outside certificate validity"},
    {RateCase::CertificateLimitExceeded,
     "Certificate {certificate} limit exceeded: {certificate_rate:rate}% on Rs "
     "{within_limit:amount}, Act rate on balance",
     "Deduct at Act rate beyond the certificate limit"},
    {RateCase::CertificateRate, "Certificate {certificate} rate {certificate_rate:rate}%",
     ROUND_UP},
    {RateCase::NoTdsThresholdCrossed,
     "No TDS but total paid to this PAN under {section} in this file (Rs "
     "{pan_section_total:amount}) exceeds threshold Rs {threshold:rupees}",
     "Deduct TDS - threshold crossed"},
    {RateCase::ActRate, "Act rate {act_rate:rate}% ({section_desc})", ROUND_UP},
};

// The texts of a rate case.
const CaseTexts& texts_of(RateCase rate_case) {
    for (const CaseTexts& t : CASE_TEXTS)
        if (t.rate_case == rate_case) return t;
    throw std::logic_error("rate case without texts");
}

// Lies below one paisa (0.01), so a shortfall of a single paisa is still recorded while
// floating-point residue near zero is not.
constexpr double PAISA_TOLERANCE = 0.004;
constexpr double ROUNDING_LIMIT = 1.00;

// How the Short Deduction sheet names the kind of shortfall.
std::string_view category_of(double stmt, double required_rate, double short_deduction,
                             const RowContext& context, const DeducteeRow& row) {
    // The rates are compared first, so a row with a PAN error whose file rate equals the required
    // one is named by the size of its shortfall. For example, 12345 at 10% requires 1234.50; with
    // 1234 deducted and a file rate of 10, the shortfall of 0.50 gives the rounding category.
    if (std::fabs(stmt - required_rate) < SAME_RATE)
        return short_deduction <= ROUNDING_LIMIT ? "Rounding (paise)" : "Computation difference";
    if (context.pan_bad) return "PAN error - higher rate";
    if (row.tds == 0) return "Not deducted - threshold crossed";
    return "Lower rate than required";
}

using Placeholder = std::variant<double, std::string_view, std::string, OptDate>;

// The value a placeholder of a basis text names.
Placeholder placeholder(std::string_view name, const DeducteeRow& row, const RowContext& context,
                        const RateDecision& decision, const RateState& state,
                        const Settings& settings, const EngineValues& values) {
    if (name == "act_rate") return context.act_rate;
    if (name == "cess_percent") return settings.nr_cess_percent.get();
    if (name == "higher_rate") return values.higher;
    if (name == "required_rate") return decision.required_rate;
    if (name == "certificate") return row.cert();
    if (name == "certificate_rate") return decision.certificate_rate;
    if (name == "within_limit") return decision.within_limit;
    if (name == "base_date") return context.base_date;
    if (name == "section") return row.sec();
    if (name == "section_desc") return std::string_view(context.rule->desc);
    if (name == "pan_section_total") return state.pan_section_total_of(row);
    if (name == "threshold") return decision.threshold;
    throw std::logic_error("unknown placeholder in a basis text");
}

// A placeholder's value written in `form` (rate, amount, rupees; whole number otherwise).
std::string formatted(const Placeholder& value, std::string_view form) {
    // The stored type is tested before the form, so a form on a text or date has no effect:
    // {base_date:date} is written by fmt_date because it holds an OptDate. A missing date gives an
    // empty text.
    if (const auto* text = std::get_if<std::string_view>(&value)) return std::string(*text);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* date = std::get_if<OptDate>(&value)) return *date ? fmt_date(**date) : "";
    const double x = std::get<double>(value);
    if (form == "rate") return fmt_rate(x);
    if (form == "amount") return fmt_amount(x);
    if (form == "rupees") return fmt_rupees(x);
    return fmt_whole(x);
}

// The basis text of a decision: its case's template with the placeholders filled in.
// A PAN error from the PAN status list puts its reason first.
std::string basis_text(const DeducteeRow& row, const RowContext& context,
                       const RateDecision& decision, const RateState& state,
                       const Settings& settings, const EngineValues& values) {
    const std::string_view tmpl = texts_of(decision.rate_case).basis;
    std::string out;
    if (context.pan_fault == PanFault::ListInoperative) out = LIST_INOPERATIVE_BASIS;
    if (context.pan_fault == PanFault::ListInvalid) out = LIST_INVALID_BASIS;
    std::size_t pos = 0;
    // Each pass copies the plain text before a brace, then the value. For "Certificate
    // {certificate} rate {certificate_rate:rate}%" the first pass adds "Certificate " and the
    // certificate, the second " rate " and the formatted rate; the final "%" is left for the
    // append after the loop. Every opening brace in a template needs its closing one, which sets
    // where the next pass starts.
    while (pos < tmpl.size()) {
        const std::size_t open = tmpl.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = tmpl.find('}', open);
        out.append(tmpl, pos, open - pos);
        const std::string_view inside = tmpl.substr(open + 1, close - open - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view name = inside.substr(0, colon);
        const std::string_view form =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        out += formatted(placeholder(name, row, context, decision, state, settings, values), form);
        pos = close + 1;
    }
    if (pos < tmpl.size()) out.append(tmpl, pos);
    return out;
}

// The fix text of a decision; the Act rate's depends on whether the file's rate matches it, and
// a PAN error from the PAN status list has its own.
std::string_view fix_text(const RateDecision& decision, const RowContext& context) {
    // Comes before the rate case, so it replaces the fix of a non-resident case as well as that of
    // PanError.
    if (from_status_list(context.pan_fault)) return LIST_FIX;
    if (decision.rate_case == RateCase::ActRate && !decision.act_rate_matches_file)
        return LOWER_THAN_ACT_FIX;
    return texts_of(decision.rate_case).fix;
}

}  // namespace

void record_short_deduction(const DeducteeRow& row, const RowContext& context, double stmt,
                            const RateDecision& decision, const RateState& state,
                            const Settings& settings, const EngineValues& values, Result& result) {
    const double tds_required = r2(row.amount * decision.required_rate / 100);
    const double short_deduction = r2(tds_required - row.tds);
    // Excess deduction gives a negative value and leaves no row. The negated comparison also
    // returns for a NaN.
    if (!(short_deduction > PAISA_TOLERANCE)) return;
    const double interest_pm = settings.interest_short_deduction_pm.get();
    const int months = months_or_part(context.base_date, values.calc_date);
    // A shortfall of 1000 at 1 percent per month over 3 months gives 30 before rounding to whole
    // rupees.
    const double interest = round_rupees(short_deduction * interest_pm / 100 * months);

    ShortDeductionRow sd;
    // The address is stored, not a copy, so the row must stay in place for as long as the Result
    // is used.
    sd.row = &row;
    sd.base_date = context.base_date;
    // Rounded for the report only; the category below compares the rates as they were passed in.
    sd.rate_in_file = round_decimals(stmt, 4);
    sd.required_rate = round_decimals(decision.required_rate, 4);
    sd.tds_required = tds_required;
    sd.short_deduction = short_deduction;
    sd.months = months;
    sd.interest = interest;
    sd.category = category_of(stmt, decision.required_rate, short_deduction, context, row);
    // basis_text() returns a temporary string, so its text must go through keep(); category and
    // fix are views of constants and need no keeping.
    sd.basis = result.keep(basis_text(row, context, decision, state, settings, values));
    sd.fix = fix_text(decision, context);
    result.sd.push_back(sd);
}

}  // namespace corvantis
