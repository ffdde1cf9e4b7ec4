// A deductor's statements of one tax year taken together. A lower-deduction certificate has one
// limit for the whole year, and an annual threshold counts the whole year's payments, so a later
// quarter's forecast draws on what the earlier quarters' statements consumed and paid. Each
// forecast leaves its own share for the quarters after it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.hpp"

namespace corvantis {

// What one statement paid one PAN under a section with an annual threshold.
struct PanSectionShare {
    std::string pan;
    std::string section;
    double total = 0;
    // Rows without TDS that passed because the statement's own total stayed within the threshold.
    std::size_t excused_rows = 0;
};

// What one statement leaves for the later quarters of its tax year.
struct QuarterShare {
    // The amount consumed under each certificate of the settings: every row within the
    // certificate's validity, beyond the limit or not.
    std::map<std::string, double> certificate_use;
    // The sections with an annual threshold (not 0), per PAN.
    std::vector<PanSectionShare> annual;
};

// A PAN and section over the earlier quarters.
struct PanSectionYear {
    double total = 0;
    std::size_t excused_rows = 0;
    std::vector<std::string> quarters;  // in which the PAN was paid under the section
};

// Something the tax year could not carry, said as a "Medium" warning of the later statement.
struct YearNotice {
    std::string issue;
    std::string action;
};

// The earlier statements of a tax year, as a later statement's forecast draws on them.
struct EarlierQuarters {
    struct Statement {
        std::string quarter;
        std::string source;  // the statement's path as the user gave it
    };
    std::vector<Statement> statements;  // in the order forecast
    std::map<std::string, double> certificate_use;
    std::map<std::pair<std::string, std::string>, PanSectionYear> annual;  // by PAN and section
    // What was not carried (a quarter given twice, a statement that failed), and why.
    std::vector<YearNotice> notices;
};

struct DepositPool;

// How one forecast takes part in its tax year.
struct TaxYearPart {
    const EarlierQuarters* earlier = nullptr;  // what it draws on; none: nothing carried
    bool keep_share = false;                   // leave its own share in the Result
    // The deductor's other statements of the run and the deposits they drew on; none: the
    // statement's deposits are its own. With it the forecast leaves what its deposits gave.
    const DepositPool* deposits = nullptr;
};

// Adds one statement's share to what the statements after it draw on.
void add_quarter(EarlierQuarters& earlier, const std::string& quarter, const std::string& source,
                 const QuarterShare& share);

// The settings with each certificate's consumed_before raised by the use carried, exactly as if
// the user had typed the sum into the settings file. A certificate whose entry or
// consumed_before is unusable is left as it is: it fails the forecast as it would alone.
Settings with_carried_use(const Settings& settings,
                          const std::map<std::string, double>& certificate_use);

// The report's note on what was carried, "" when the forecast drew on no earlier statement.
std::string carried_note(const EarlierQuarters& earlier);

// The warning area of everything the tax year adds to a statement's warnings.
inline constexpr std::string_view TAX_YEAR_AREA = "Tax year";

}  // namespace corvantis
