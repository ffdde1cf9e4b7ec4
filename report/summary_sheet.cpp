#include "report/summary_sheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/program.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "report/cell_refs.hpp"
#include "report/cell_text.hpp"
#include "report/cells.hpp"
#include "report/interest_notes.hpp"
#include "report/sheet_columns.hpp"
#include "report/style_table.hpp"

namespace corvantis {

namespace {

// The columns of the defaults table, A to G.
constexpr lxw_col_t SR_COL = 0;
constexpr lxw_col_t TYPE_COL = 1;
constexpr lxw_col_t AMOUNT_COL = 2;   // (a)
constexpr lxw_col_t CLAIMED_COL = 3;  // (b)
constexpr lxw_col_t PAYABLE_COL = 4;  // (c) = (a) - (b)
constexpr lxw_col_t ROWS_COL = 5;
constexpr lxw_col_t SHEET_COL = 6;
constexpr lxw_col_t COLS = 7;

constexpr std::array<double, COLS> TABLE_WIDTHS{22, 44, 18, 20, 18, 22, 22};
constexpr std::array<std::string_view, COLS> TABLE_FORMATS{"", "", AMT, AMT, AMT, "", ""};
constexpr double WIDTH_A = 26;
constexpr double WIDTH_B = 46;
constexpr double NOTE_ROW_HEIGHT = 26;

constexpr std::array<std::string_view, COLS> TABLE_HEADERS{
    "Sr.",
    "Type of default",
    "Default amount (Rs) (a)",
    "Interest/others claimed in statement (Rs) (b)",
    "Payable (Rs) (c) = (a) - (b)",
    "Rows",
    "See sheet"};

// What a default line shows in its Rows column (and, for the late fee, in its amount).
enum class LineKind {
    Count,     // the number of records of the fetched sheet
    Interest,  // nothing
    LateFee,   // the late fee as the amount, its note as the rows, this sheet as the sheet
};

// A total row cell of a detail sheet.
struct Fetch {
    const DetailSheetSpec* sheet = nullptr;  // none: no such cell (the amount is 0)
    ColumnId column = ColumnId::None;
};

// One default line of the table.
struct DefaultLine {
    std::string_view sr;
    std::string_view type;
    Fetch amount;   // (a)
    Fetch claimed;  // (b)
    LineKind kind;
};

constexpr std::array<DefaultLine, 7> DEFAULT_LINES{{
    {"1", "Short Deduction", {&SD_SHEET, ColumnId::ShortDeduction}, {}, LineKind::Count},
    {"(a)",
     "Interest on short deduction (estimate)",
     {&SD_SHEET, ColumnId::ShortDeductionInterest},
     {},
     LineKind::Interest},
    {"2", "Short Payment", {&SP_SHEET, ColumnId::ShortPayment}, {}, LineKind::Count},
    {"(a)",
     "Interest on short payment (estimate)",
     {&SP_SHEET, ColumnId::ShortPaymentInterest},
     {},
     LineKind::Interest},
    {"3",
     "Interest on late deduction",
     {&LD_SHEET, ColumnId::LateDeductionInterest},
     {},
     LineKind::Count},
    {"4",
     "Interest on late payment",
     {&LP_SHEET, ColumnId::LatePaymentInterestDue},
     {&LP_SHEET, ColumnId::LatePaymentInterestPaid},
     LineKind::Count},
    {"5", "Late filing fee u/s 427", {}, {}, LineKind::LateFee},
}};

// Every cell the table fetches is a column of its sheet: checked while compiling.
constexpr bool fetches_found() {
    for (const DefaultLine& line : DEFAULT_LINES)
        for (const Fetch& f : {line.amount, line.claimed})
            if (f.column != ColumnId::None) column_of(*f.sheet, f.column);
    return true;
}
static_assert(fetches_found());

constexpr std::array<std::string_view, 4> NOTES{
    "Interest amounts are estimates: {short_deduction}% (short deduction) / {short_payment}% "
    "(short payment) per month or part, calendar-month basis, up to the 'Interest estimated up "
    "to' date. CPC calculates up to its order date.",
    "Rounding: CPC computes TDS to the paisa and raises even a Rs 0.02 shortfall. Round TDS up "
    "to the next rupee.",
    "Section rates and thresholds come from {settings_file}; sections marked unconfirmed are "
    "listed in Warnings.",
    "Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan balance "
    "consumed in other statements, 395(1) certificate usage outside this file."};
// The note above on what was not checked.
constexpr std::size_t NOT_CHECKED_NOTE = 3;

// The intro line under the title (A2).
constexpr std::string_view INTRO =
    "Defaults likely to be raised if this statement is filed as it is. Checks needing TRACES data "
    "(PAN-Aadhaar/inoperative status, challan balance used in other statements) are not included.";
// With a PAN status list, what the intro line and the note on what was not checked say instead:
// {list} names the list, its PANs and its date; {rows} the rows it made PAN errors.
constexpr std::string_view INTRO_WITH_LIST =
    "Defaults likely to be raised if this statement is filed as it is. PAN-Aadhaar/inoperative "
    "status is taken from the PAN status list {list}, which made {rows} PAN errors; checks "
    "needing TRACES data (challan balance used in other statements) are not included.";
constexpr std::string_view NOT_CHECKED_WITH_LIST =
    "Not checked (need TRACES data): challan balance consumed in other statements, 395(1) "
    "certificate usage outside this file. PAN inoperative / not linked to Aadhaar: checked "
    "against the PAN status list {list}, not against TRACES; it made {rows} PAN errors.";
// With the deductor's other statements of the run, the same without and with a PAN status
// list: {others} names those statements.
constexpr std::string_view INTRO_WITH_POOL =
    "Defaults likely to be raised if this statement is filed as it is. Challan balance used in "
    "other statements is checked against the statements of this TAN taken with it in this run "
    "({others}); checks needing TRACES data (PAN-Aadhaar/inoperative status, challan balance "
    "used in statements not in this run) are not included.";
constexpr std::string_view NOT_CHECKED_WITH_POOL =
    "Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan balance "
    "consumed in statements not in this run, 395(1) certificate usage outside this file. "
    "Challan balance consumed in other statements: checked in filing order against the "
    "statements of this TAN taken with it in this run ({others}).";
constexpr std::string_view INTRO_WITH_LIST_AND_POOL =
    "Defaults likely to be raised if this statement is filed as it is. PAN-Aadhaar/inoperative "
    "status is taken from the PAN status list {list}, which made {rows} PAN errors; challan "
    "balance used in other statements is checked against the statements of this TAN taken with "
    "it in this run ({others}); checks needing TRACES data (challan balance used in statements "
    "not in this run) are not included.";
constexpr std::string_view NOT_CHECKED_WITH_LIST_AND_POOL =
    "Not checked (need TRACES data): challan balance consumed in statements not in this run, "
    "395(1) certificate usage outside this file. PAN inoperative / not linked to Aadhaar: "
    "checked against the PAN status list {list}, not against TRACES; it made {rows} PAN errors. "
    "Challan balance consumed in other statements: checked in filing order against the "
    "statements of this TAN taken with it in this run ({others}).";

// The intro line and the note on what was not checked, as [with a PAN status list][with the
// deductor's other statements]; the note without either is the standard one of NOTES.
constexpr std::string_view INTROS[2][2] = {{INTRO, INTRO_WITH_POOL},
                                           {INTRO_WITH_LIST, INTRO_WITH_LIST_AND_POOL}};
constexpr std::string_view NOT_CHECKED[2][2] = {{NOTES[NOT_CHECKED_NOTE], NOT_CHECKED_WITH_POOL},
                                                {NOT_CHECKED_WITH_LIST,
                                                 NOT_CHECKED_WITH_LIST_AND_POOL}};

constexpr std::array<Severity, 4> SEVERITIES{Severity::High, Severity::Medium, Severity::Low,
                                             Severity::Info};

// The rows, zero-based, each block a fixed distance below the one before.
constexpr lxw_row_t FIRST_HEADER_ROW = 3;
constexpr std::size_t HEADER_ENTRIES = 13;
// The comment goes on the value of "Filing date assumed", the third header entry from the end.
constexpr lxw_row_t COMMENT_ROW = FIRST_HEADER_ROW + HEADER_ENTRIES - 3;
constexpr lxw_row_t TABLE_HEADER_ROW = FIRST_HEADER_ROW + HEADER_ENTRIES + 1;
constexpr lxw_row_t FIRST_LINE_ROW = TABLE_HEADER_ROW + 1;
constexpr lxw_row_t LAST_LINE_ROW = FIRST_LINE_ROW + DEFAULT_LINES.size() - 1;
constexpr lxw_row_t PAYABLE_ROW = LAST_LINE_ROW + 1;
constexpr lxw_row_t NET_PAYABLE_ROW = PAYABLE_ROW + 1;
constexpr lxw_row_t WARNINGS_TITLE_ROW = NET_PAYABLE_ROW + 2;
constexpr lxw_row_t FIRST_SEVERITY_ROW = WARNINGS_TITLE_ROW + 1;
constexpr lxw_row_t PAN_ERRORS_ROW = FIRST_SEVERITY_ROW + SEVERITIES.size();
constexpr lxw_row_t NOTES_TITLE_ROW = PAN_ERRORS_ROW + 2;
constexpr lxw_row_t FIRST_NOTE_ROW = NOTES_TITLE_ROW + 1;
// A note of about this many characters fills one line of its merged cell.
constexpr std::size_t NOTE_LINE_CHARS = 150;
constexpr double NOTE_LINE_HEIGHT = 13;

// A cell of the defaults table: a formula with the value it computes, or a plain number.
struct Amount {
    std::string formula;  // empty: a plain number
    double value = 0;
};

// The total of `fetch` on its detail sheet, by formula.
Amount fetched(const Fetch& fetch, const DetailSheets& details) {
    if (fetch.sheet == nullptr) return {};
    const DetailSheet& sheet = sheet_of(details, *fetch.sheet);
    const lxw_col_t col = column_of(*fetch.sheet, fetch.column);
    std::string formula = "=";  // built piece by piece: g++ 12 warns falsely on "=" + string
    formula += sheet_cell_ref(fetch.sheet->name, sheet.total_row, col);
    return {formula, sheet.totals[col]};
}

// A line's payable: its amount less what the statement claims, never below 0.
Amount line_payable(lxw_row_t row, const Amount& amount, const Amount& claimed) {
    return {"=MAX(" + cell_ref(row, AMOUNT_COL) + "-" + cell_ref(row, CLAIMED_COL) + ",0)",
            std::max(amount.value - claimed.value, 0.0)};
}

// The payable: the sum of the lines' payables.
Amount payable(const std::array<Amount, DEFAULT_LINES.size()>& line_payables) {
    ExactSum sum;
    for (const Amount& a : line_payables) sum.add(a.value);
    return {"=SUM(" + range_ref(FIRST_LINE_ROW, PAYABLE_COL, LAST_LINE_ROW, PAYABLE_COL) + ")",
            sum.value()};
}

// The net payable: the payable rounded to the nearest 10 rupees. The spreadsheet's ROUND takes
// halves away from zero, as net_of does for a payable, which is never below 0.
Amount net_payable(const Amount& payable) {
    return {"=ROUND(" + cell_ref(PAYABLE_ROW, PAYABLE_COL) + "/10,0)*10", net_of(payable.value)};
}

// A note as the sheet states it: {settings_file} names the settings file, and the interest rates
// in force stand in for their names.
std::string note_text(std::string_view note, const InterestRates& rates) {
    constexpr std::string_view SETTINGS_FILE = "{settings_file}";
    std::string text(note);
    if (const auto at = text.find(SETTINGS_FILE); at != std::string::npos)
        text.replace(at, SETTINGS_FILE.size(), CONFIG_NAME);
    return with_interest_rates(text, rates);
}

// `text` with {list} and {rows} filled in from the PAN status list the forecast used, and
// {others} with the deductor's other statements it was forecast with.
std::string with_checks_made(std::string_view text, const Result& r) {
    std::vector<std::pair<std::string_view, std::string>> fills;
    if (const auto& use = r.pan_status) {
        fills.emplace_back("{list}", use->file_name + " (" +
                                         fmt_whole(static_cast<double>(use->pans)) +
                                         (use->pans == 1 ? " PAN" : " PANs") + ", modified " +
                                         fmt_date(use->modified.date) + ")");
        fills.emplace_back("{rows}", fmt_whole(static_cast<double>(use->rows)) +
                                         (use->rows == 1 ? " row" : " rows"));
    }
    if (r.deposit_pool) fills.emplace_back("{others}", joined(r.deposit_pool->others));
    std::string out(text);
    for (const auto& [name, value] : fills)
        if (const auto at = out.find(name); at != std::string::npos)
            out.replace(at, name.size(), value);
    return out;
}

struct Writer {
    lxw_worksheet* ws;
    Styles& styles;
    std::string scratch;

    void text(lxw_row_t row, lxw_col_t col, std::string_view t, const CellStyle& style) {
        write_text(ws, row, col, t, styles.format(style), scratch);
    }
};

CellStyle plain(int size, bool bold = false) {
    CellStyle s;
    s.size = size;
    s.bold = bold;
    return s;
}

}  // namespace

lxw_row_t summary_sheet(lxw_worksheet* ws, Styles& styles, const Result& r, const DetailSheets& d) {
    Writer w{ws, styles, {}};

    // Title lines.
    CellStyle heading = plain(14, true);
    heading.colour = TITLE_COLOUR;
    CellStyle intro = plain(9);
    intro.italic = true;
    intro.colour = SUBTITLE_COLOUR;
    CellStyle version = plain(9);
    version.colour = SUBTITLE_COLOUR;
    w.text(0, 0, std::string(APP_NAME) + " - Forecast of TRACES Justification Report", heading);
    const bool with_list = r.pan_status.has_value();
    const bool with_pool = r.deposit_pool.has_value();
    w.text(1, 0, with_checks_made(INTROS[with_list][with_pool], r), intro);
    w.text(2, 0, "Version " + std::string(APP_VERSION) + " dated " + std::string(APP_DATE),
           version);

    // The header block, with the comment on the value of "Filing date assumed".
    if (r.header.size() > HEADER_ENTRIES)
        throw Error("The report's header block has " + std::to_string(r.header.size()) +
                    " entries; the Summary holds " + std::to_string(HEADER_ENTRIES) + ".");
    const std::string comment =
        "Change filing_date / interest_calc_date in " + std::string(CONFIG_NAME) + " if needed.";
    const std::string author(APP_NAME);
    lxw_comment_options comment_options{};
    comment_options.author = const_cast<char*>(author.c_str());
    // Rows are written in order: the comment goes on while its row is the current one.
    const auto add_comment = [&] {
        check(worksheet_write_comment_opt(ws, COMMENT_ROW, 1, comment.c_str(), &comment_options),
              "comment");
    };
    for (std::size_t i = 0; i < r.header.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(FIRST_HEADER_ROW + i);
        w.text(row, 0, r.header[i].first, plain(9, true));
        w.text(row, 1, r.header[i].second, plain(9));
        if (row == COMMENT_ROW) add_comment();
    }
    if (FIRST_HEADER_ROW + r.header.size() <= COMMENT_ROW) add_comment();

    // The defaults table.
    const TableStyle table = style_table(styles, ws, TABLE_HEADER_ROW, TABLE_WIDTHS, TABLE_FORMATS);
    check(worksheet_set_column(ws, 0, 0, WIDTH_A, nullptr), "column width");
    check(worksheet_set_column(ws, 1, 1, WIDTH_B, nullptr), "column width");
    for (lxw_col_t c = 0; c < COLS; ++c)
        write_text(ws, TABLE_HEADER_ROW, c, TABLE_HEADERS[c], table.header, w.scratch);

    // A body cell of the table; the payable rows are bold on the total fill.
    const auto format = [&](lxw_row_t row, lxw_col_t col, std::size_t chars, double value = 0) {
        CellStyle s = body_style(table.num_formats[col], chars > WRAP_AFTER, false);
        if (row >= PAYABLE_ROW) {
            s.bold = true;
            s.fill = TOT_FILL;
        }
        return styles.format(s, value);
    };
    const auto put_text = [&](lxw_row_t row, lxw_col_t col, std::string_view t) {
        write_text(
            ws, row, col, t, [&](std::size_t chars) { return format(row, col, chars); }, w.scratch);
    };
    const auto put_amount = [&](lxw_row_t row, lxw_col_t col, const Amount& a) {
        if (a.formula.empty())
            write_number(ws, row, col, a.value, format(row, col, 0, a.value));
        else
            write_formula(ws, row, col, a.formula,
                          format(row, col, char_count(a.formula), a.value), a.value);
    };

    std::array<Amount, DEFAULT_LINES.size()> line_payables;
    for (std::size_t i = 0; i < DEFAULT_LINES.size(); ++i) {
        const DefaultLine& line = DEFAULT_LINES[i];
        const auto row = static_cast<lxw_row_t>(FIRST_LINE_ROW + i);
        Amount amount = fetched(line.amount, d);
        if (line.kind == LineKind::LateFee) amount.value = r.late_fee;
        const Amount claimed = fetched(line.claimed, d);
        line_payables[i] = line_payable(row, amount, claimed);
        put_text(row, SR_COL, line.sr);
        put_text(row, TYPE_COL, line.type);
        put_amount(row, AMOUNT_COL, amount);
        put_amount(row, CLAIMED_COL, claimed);
        put_amount(row, PAYABLE_COL, line_payables[i]);
        switch (line.kind) {
            case LineKind::Count: {
                const auto count = sheet_of(d, *line.amount.sheet).count;
                write_number(ws, row, ROWS_COL, static_cast<double>(count),
                             format(row, ROWS_COL, 0));
                break;
            }
            case LineKind::Interest:
                write_blank(ws, row, ROWS_COL, format(row, ROWS_COL, 0));
                break;
            case LineKind::LateFee:
                put_text(row, ROWS_COL, r.late_fee_note);
                break;
        }
        put_text(row, SHEET_COL,
                 line.amount.sheet != nullptr ? line.amount.sheet->name : SUMMARY_SHEET_NAME);
    }

    const Amount total = payable(line_payables);
    const std::array<std::pair<std::string_view, Amount>, 2> totals{{
        {"Payable (Rs)", total},
        {"Net payable, rounded to nearest Rs 10 (as CPC does)", net_payable(total)},
    }};
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(PAYABLE_ROW + i);
        for (lxw_col_t c = 0; c < COLS; ++c) {
            if (c == TYPE_COL)
                put_text(row, c, totals[i].first);
            else if (c == PAYABLE_COL)
                put_amount(row, c, totals[i].second);
            else
                put_text(row, c, "");
        }
    }

    // Warnings by severity, then the PAN error line.
    w.text(WARNINGS_TITLE_ROW, 0, "Warnings (not in payable)", plain(10, true));
    for (std::size_t i = 0; i < SEVERITIES.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(FIRST_SEVERITY_ROW + i);
        const Severity sev = SEVERITIES[i];
        CellStyle name = plain(9);
        name.halign = HAlign::Left;
        CellStyle number = name;
        name.fill = sev_fill(sev);
        w.text(row, 0, severity_name(sev), name);
        const auto n = std::count_if(r.warnings.begin(), r.warnings.end(),
                                     [&](const WarningRow& x) { return x.severity == sev; });
        write_number(ws, row, 1, static_cast<double>(n), styles.format(number));
    }
    w.text(PAN_ERRORS_ROW, 0,
           "PAN error rows: " + fmt_whole(static_cast<double>(r.pan_err.size())) +
               " (see PAN Error sheet)",
           plain(9));

    // Notes, each merged over A to G.
    w.text(NOTES_TITLE_ROW, 0, "Notes", plain(10, true));
    CellStyle note = plain(9);
    note.wrap = true;
    note.valign = VAlign::Top;
    lxw_format* note_format = styles.format(note);
    std::vector<std::string> notes;
    for (const std::string_view text : NOTES) notes.push_back(note_text(text, r.interest_rates));
    // A forecast with a PAN status list or the deductor's other statements says what it checked
    // with them; its note names files.
    const bool checks_named = with_list || with_pool;
    if (checks_named)
        notes[NOT_CHECKED_NOTE] = with_checks_made(NOT_CHECKED[with_list][with_pool], r);
    // A statement forecast with the earlier quarters of its tax year, or with the deductor's
    // statements before it, says what it drew on.
    if (!r.tax_year_note.empty()) notes.push_back(r.tax_year_note);
    if (with_pool && !r.deposit_pool->note.empty()) notes.push_back(r.deposit_pool->note);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(FIRST_NOTE_ROW + i);
        // The standard notes fit two lines; the notes naming files may need more.
        const bool standard = i < NOTES.size() && !(i == NOT_CHECKED_NOTE && checks_named);
        const std::size_t lines = (char_count(notes[i]) + NOTE_LINE_CHARS - 1) / NOTE_LINE_CHARS;
        const double height =
            standard ? NOTE_ROW_HEIGHT
                     : std::max(NOTE_ROW_HEIGHT, NOTE_LINE_HEIGHT * static_cast<double>(lines));
        check(worksheet_set_row(ws, row, height, nullptr), "row height");
        cell_text("- " + notes[i], w.scratch);
        check(worksheet_merge_range(ws, row, 0, row, COLS - 1, w.scratch.c_str(), note_format),
              "merged note");
    }
    const auto footer_row = static_cast<lxw_row_t>(FIRST_NOTE_ROW + notes.size() + 1);

    CellStyle footer = plain(8);
    footer.colour = FOOTER_COLOUR;
    w.text(footer_row, 0,
           std::string(APP_NAME) + " v" + std::string(APP_VERSION) + " dated " +
               std::string(APP_DATE) + " - Quenlor",
           footer);

    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    worksheet_fit_to_pages(ws, 1, 0);  // printed one page wide
    return footer_row;
}

}  // namespace corvantis
