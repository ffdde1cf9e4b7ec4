// The forecast of one statement: header block, default rows, warnings and the late fee.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/local_time.hpp"
#include "forecast/deposit_pool.hpp"
#include "forecast/statement_identity.hpp"
#include "forecast/tax_year.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

enum class Severity { High, Medium, Low, Info };

constexpr std::string_view severity_name(Severity s) {
    switch (s) {
        case Severity::High:
            return "High";
        case Severity::Medium:
            return "Medium";
        case Severity::Low:
            return "Low";
        case Severity::Info:
            return "Info";
    }
    return "";
}

// An interest rate in percent per month, as the forecast applies it. A setting that is no number
// fails the run only when a row needs the rate; until then it is kept as the settings file holds
// it, for the texts that state the rate.
using RateInForce = std::variant<double, std::string>;

// The interest rates of the settings a forecast ran with, which the report's notes state. A
// Result built without settings states the built-in rates.
struct InterestRates {
    RateInForce short_deduction = 1.0;
    RateInForce short_payment = 1.5;
    RateInForce late_deduction = 1.0;
    RateInForce late_payment = 1.5;
};

// The CD or DD cell of a warning: empty, a serial number, or a text (several challan numbers).
using WarningRef = std::variant<std::monostate, double, std::string>;

// Texts in the rows below are views: into the statement's text (PAN, name, section), into
// constants of the program, or into the Result's own kept texts (Result::keep). The Result
// holds everything its views point into.
//
// The rows about one deductee row refer to that row for its serial numbers, PAN, name, section,
// dates, amount and TDS rather than copying them: with a default on every row of a million-row
// statement the copies alone took hundreds of megabytes. The Result holds the statement's rows
// as it holds its text.

struct ShortDeductionRow {
    const DeducteeRow* row = nullptr;  // CD, DD, PAN, name, section, amount paid, TDS deducted
    OptDate base_date;
    double rate_in_file = 0;     // percent, rounded to 4 decimals
    double required_rate = 0;    // percent, rounded to 4 decimals
    double tds_required = 0;     // paise
    double short_deduction = 0;  // paise
    int months = 0;
    double interest = 0;  // whole rupees
    std::string_view category;
    std::string_view basis;
    std::string_view fix;
};

struct PanErrorRow {
    const DeducteeRow* row = nullptr;  // CD, DD, PAN as in the file, name, section, amount, TDS
    std::string_view issue;
};

struct ShortPaymentRow {
    double cd = 0;  // of the first challan of the group
    std::string_view bsr;
    std::string_view serial;
    OptDate challan_date;
    double challan_tax = 0;
    double tds_tagged = 0;
    double short_payment = 0;
    double interest = 0;  // whole rupees
    std::string_view reason;
    std::string_view fix;
};

struct LateDeductionRow {
    const DeducteeRow* row = nullptr;  // CD, DD, PAN, name, section, payment and deduction
                                       // dates (both present), TDS
    int months = 0;
    double interest = 0;  // whole rupees
};

struct LatePaymentRow {
    double cd = 0;  // of the first challan of the group
    std::string_view bsr;
    std::string_view serial;
    OptDate deposit_date;
    double tds_tagged = 0;
    double interest_due = 0;  // whole rupees
    double interest_paid = 0;
    double interest_short = 0;  // never below 0
};

struct ChallanAllocationRow {
    double cd = 0;
    std::string_view bsr;
    std::string_view serial;
    OptDate challan_date;
    double tax = 0;
    double interest = 0;
    double total = 0;
    double tds_tagged = 0;  // paise
    double rows = 0;
    double rows_declared = 0;
};

struct WarningRow {
    Severity severity = Severity::Info;
    std::string_view area;
    WarningRef cd;
    WarningRef dd;
    std::string_view pan;
    std::string_view name;
    std::string issue;
    std::string_view action;
};

// The deductor's PAN status list as a forecast used it, for the report to say so.
struct PanStatusUse {
    std::string file_name;  // without its folder
    std::size_t pans = 0;   // PANs the list holds
    LocalTime modified;     // the file's modification time
    std::size_t rows = 0;   // deductee rows the list made PAN errors
};

class Result {
  public:
    Result() = default;
    // A Result refers into texts it holds; a copy would share them with the original, so a
    // Result moves and is never copied.
    Result(Result&&) = default;
    Result& operator=(Result&&) = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    StatementIdentity identity;
    std::size_t challan_count = 0;   // challan records of the statement
    std::size_t deductee_count = 0;  // deductee rows of the statement
    // The header block as the report shows it: (label, value) pairs.
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<ShortDeductionRow> sd;
    std::vector<PanErrorRow> pan_err;
    std::vector<ShortPaymentRow> sp;
    std::vector<LateDeductionRow> late_ded;
    std::vector<LatePaymentRow> late_pay;
    std::vector<WarningRow> warnings;
    std::vector<ChallanAllocationRow> challans;
    double late_fee = 0;
    std::string late_fee_note;
    InterestRates interest_rates;
    // How the settings ask amounts to be grouped, for the report's number formats, the summary
    // text and the window's figures.
    DigitGrouping grouping = DigitGrouping::International;
    // Only when the statement is forecast with the others of its tax year: the report's note on
    // what the forecast drew on from earlier quarters ("" when nothing), and the share it leaves
    // for the later ones (when asked for).
    std::string tax_year_note;
    QuarterShare year_share;
    // Only when the forecast was given a PAN status list.
    std::optional<PanStatusUse> pan_status;
    // Only when the statement is forecast with the deductor's other statements of the run.
    std::optional<DepositPoolUse> deposit_pool;

    // Keeps a text for the life of the Result and returns a view of it; equal texts are kept once.
    std::string_view keep(std::string_view text);
    // Puts the warnings of `other` at position `at` of the warnings, keeping what they refer to.
    void take_warnings(std::size_t at, Result&& other);
    // Keeps the statement's text alive as long as the Result refers to it.
    void hold(std::shared_ptr<const TextPool> statement_text);
    // Keeps deductee rows for the life of the Result, which may then refer to them: to the rows
    // of the returned list, or, since moving a list keeps its rows where they are, to the rows
    // of the list that was moved in.
    const std::vector<DeducteeRow>& hold(std::vector<DeducteeRow>&& rows);
    // The header block's value under `label`, or "" when there is none.
    std::string_view header_value(std::string_view label) const;

  private:
    std::shared_ptr<TextPool> own_ = std::make_shared<TextPool>();
    std::shared_ptr<std::unordered_set<std::string_view>> kept_ =
        std::make_shared<std::unordered_set<std::string_view>>();
    std::vector<std::shared_ptr<const void>> held_;
};

// Appends one WarningRow. The texts are kept by the Result, so temporaries may be passed.
void warn(Result& result, Severity severity, std::string_view area, WarningRef cd, WarningRef dd,
          std::string_view pan, std::string_view name, std::string issue, std::string_view action);
// The same for a warning naming the PAN and name of a deductee row. The row's texts lie in the
// statement's text, which the Result holds, so they are not copied.
void warn_naming_row(Result& result, Severity severity, std::string_view area, WarningRef cd,
                     WarningRef dd, const DeducteeRow& row, std::string issue,
                     std::string_view action);
// A warning on one deductee row: its challan, serial, PAN and name.
void warn_on_row(Result& result, Severity severity, std::string_view area, const DeducteeRow& row,
                 std::string issue, std::string_view action);

}  // namespace corvantis
