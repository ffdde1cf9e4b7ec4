#include "report/summary_sheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/error.hpp"
#include "base/program.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "report/cell_text.hpp"
#include "report/cells.hpp"
#include "report/style_table.hpp"
#include "base/program.hpp"

namespace corvantis {

namespace {

constexpr lxw_row_t TABLE_HEADER_ROW = 17;  // row 18
constexpr lxw_row_t FIRST_LINE_ROW = 18;    // row 19
constexpr lxw_row_t PAYABLE_ROW = 25;       // row 26, the net payable below it
constexpr lxw_col_t COLS = 7;               // A to G
constexpr std::size_t HEADER_ENTRIES = 13;  // rows 4 to 16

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

constexpr std::array<std::string_view, 4> NOTES{
    "Interest amounts are estimates: 1% (short deduction) / 1.5% (short payment) per month or "
    "part, calendar-month basis, up to the 'Interest estimated up to' date. CPC calculates up to "
    "its order date.",
    "Rounding: CPC computes TDS to the paisa and raises even a Rs 0.02 shortfall. Round TDS up "
    "to the next rupee.",
    "",  // the settings note, built with the settings file's name
    "Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan balance "
    "consumed in other statements, 395(1) certificate usage outside this file."};

constexpr std::array<Severity, 4> SEVERITIES{Severity::High, Severity::Medium, Severity::Low,
                                             Severity::Info};

// A formula cell or a value cell of the defaults table.
struct Amount {
    std::string formula;  // empty: a plain number
    double value = 0;
};

// One default line of the table, rows 19 to 25.
struct DefaultLine {
    std::string_view sr;
    std::string_view type;
    Amount amount;   // C
    Amount claimed;  // D
    CellValue rows;  // F
    std::string_view sheet;
};

std::string ref(std::string_view sheet, std::string_view col, lxw_row_t total_row) {
    return "='" + std::string(sheet) + "'!" + std::string(col) + std::to_string(total_row);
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

void summary_sheet(lxw_worksheet* ws, Styles& styles, const Result& r, const DetailSheets& d) {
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
    w.text(1, 0,
           "Defaults likely to be raised if this statement is filed as it is. Checks needing "
           "TRACES data (PAN-Aadhaar/inoperative status, challan balance used in other "
           "statements) are not included.",
           intro);
    w.text(2, 0, "Version " + std::string(APP_VERSION) + " dated " + std::string(APP_DATE),
           version);

    // Header block from row 4; the comment sits on the value of "Filing date assumed" (B14).
    constexpr lxw_row_t COMMENT_ROW = 13;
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
        const auto row = static_cast<lxw_row_t>(3 + i);
        w.text(row, 0, r.header[i].first, plain(9, true));
        w.text(row, 1, r.header[i].second, plain(9));
        if (row == COMMENT_ROW) add_comment();
    }
    if (3 + r.header.size() <= COMMENT_ROW) add_comment();

    // The defaults table.
    const TableStyle table = style_table(styles, ws, TABLE_HEADER_ROW, TABLE_WIDTHS, TABLE_FORMATS);
    check(worksheet_set_column(ws, 0, 0, WIDTH_A, nullptr), "column width");
    check(worksheet_set_column(ws, 1, 1, WIDTH_B, nullptr), "column width");
    for (lxw_col_t c = 0; c < COLS; ++c)
        write_text(ws, TABLE_HEADER_ROW, c, TABLE_HEADERS[c], table.header, w.scratch);

    const auto total = [](const DetailSheet& s, lxw_col_t col) { return s.totals[col]; };
    const auto count = [](std::size_t n) { return CellValue(static_cast<double>(n)); };
    const std::array<DefaultLine, 7> lines{
        DefaultLine{"1",
                    "Short Deduction",
                    {ref("Short Deduction", "L", d.sd.total_row), total(d.sd, 11)},
                    {},
                    count(r.sd.size()),
                    "Short Deduction"},
        DefaultLine{"(a)",
                    "Interest on short deduction (estimate)",
                    {ref("Short Deduction", "N", d.sd.total_row), total(d.sd, 13)},
                    {},
                    std::monostate{},
                    "Short Deduction"},
        DefaultLine{"2",
                    "Short Payment",
                    {ref("Short Payment", "G", d.sp.total_row), total(d.sp, 6)},
                    {},
                    count(r.sp.size()),
                    "Short Payment"},
        DefaultLine{"(a)",
                    "Interest on short payment (estimate)",
                    {ref("Short Payment", "H", d.sp.total_row), total(d.sp, 7)},
                    {},
                    std::monostate{},
                    "Short Payment"},
        DefaultLine{"3",
                    "Interest on late deduction",
                    {ref("Interest Late Deduction", "J", d.ld.total_row), total(d.ld, 9)},
                    {},
                    count(r.late_ded.size()),
                    "Interest Late Deduction"},
        DefaultLine{"4",
                    "Interest on late payment",
                    {ref("Interest Late Payment", "F", d.lp.total_row), total(d.lp, 5)},
                    {ref("Interest Late Payment", "G", d.lp.total_row), total(d.lp, 6)},
                    count(r.late_pay.size()),
                    "Interest Late Payment"},
        DefaultLine{"5",
                    "Late filing fee u/s 427",
                    {{}, r.late_fee},
                    {},
                    std::string_view(r.late_fee_note),
                    "Summary"},
    };

    // A body cell of the table; rows 26 and 27 are bold on the total fill.
    const auto format = [&](lxw_row_t row, lxw_col_t col, std::size_t chars) {
        CellStyle s = body_style(table.num_formats[col], chars > WRAP_AFTER, false);
        if (row >= PAYABLE_ROW) {
            s.bold = true;
            s.fill = TOT_FILL;
        }
        return styles.format(s);
    };
    const auto put_text = [&](lxw_row_t row, lxw_col_t col, std::string_view t) {
        write_text(
            ws, row, col, t, [&](std::size_t chars) { return format(row, col, chars); }, w.scratch);
    };
    const auto put_amount = [&](lxw_row_t row, lxw_col_t col, const Amount& a) {
        if (a.formula.empty())
            write_number(ws, row, col, a.value, format(row, col, 0));
        else
            write_formula(ws, row, col, a.formula, format(row, col, char_count(a.formula)),
                          a.value);
    };

    ExactSum payable;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DefaultLine& line = lines[i];
        const auto row = static_cast<lxw_row_t>(FIRST_LINE_ROW + i);
        const std::string n = std::to_string(row + 1);
        const Amount due{"=MAX(C" + n + "-D" + n + ",0)",
                         std::max(line.amount.value - line.claimed.value, 0.0)};
        payable.add(due.value);
        put_text(row, 0, line.sr);
        put_text(row, 1, line.type);
        put_amount(row, 2, line.amount);
        put_amount(row, 3, line.claimed);
        put_amount(row, 4, due);
        if (const auto* x = std::get_if<double>(&line.rows))
            write_number(ws, row, 5, *x, format(row, 5, 0));
        else if (const auto* t = std::get_if<std::string_view>(&line.rows))
            put_text(row, 5, *t);
        else
            write_blank(ws, row, 5, format(row, 5, 0));
        put_text(row, 6, line.sheet);
    }

    const double payable_value = payable.value();
    const std::array<std::pair<std::string_view, Amount>, 2> totals{
        std::pair<std::string_view, Amount>{"Payable (Rs)", {"=SUM(E19:E25)", payable_value}},
        std::pair<std::string_view, Amount>{
            "Net payable, rounded to nearest Rs 10 (as CPC does)",
            {"=ROUND(E26/10,0)*10", std::round(payable_value / 10) * 10}},
    };
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(PAYABLE_ROW + i);
        put_text(row, 0, "");
        put_text(row, 1, totals[i].first);
        put_text(row, 2, "");
        put_text(row, 3, "");
        put_amount(row, 4, totals[i].second);
        put_text(row, 5, "");
        put_text(row, 6, "");
    }

    // Warnings by severity, then the PAN error line.
    w.text(28, 0, "Warnings (not in payable)", plain(10, true));
    for (std::size_t i = 0; i < SEVERITIES.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(29 + i);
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
    w.text(33, 0,
           "PAN error rows: " + fmt_whole(static_cast<double>(r.pan_err.size())) +
               " (see PAN Error sheet)",
           plain(9));

    // Notes, each merged over A to G.
    w.text(35, 0, "Notes", plain(10, true));
    CellStyle note = plain(9);
    note.wrap = true;
    note.valign = VAlign::Top;
    lxw_format* note_format = styles.format(note);
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(36 + i);
        const std::string text =
            i == 2 ? "Section rates and thresholds come from " + std::string(CONFIG_NAME) +
                         "; sections marked unconfirmed are listed in Warnings."
                   : std::string(NOTES[i]);
        check(worksheet_set_row(ws, row, NOTE_ROW_HEIGHT, nullptr), "row height");
        cell_text("- " + text, w.scratch);
        check(worksheet_merge_range(ws, row, 0, row, COLS - 1, w.scratch.c_str(), note_format),
              "merged note");
    }

    CellStyle footer = plain(8);
    footer.colour = FOOTER_COLOUR;
    w.text(41, 0,
           std::string(APP_NAME) + " v" + std::string(APP_VERSION) + " dated " +
               std::string(APP_DATE) + " - Quenlor",
           footer);

    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    worksheet_fit_to_pages(ws, 1, 0);  // printed one page wide
}

}  // namespace corvantis
