// A firm's quarter-end: 200 statements, three of them bad, in one run with --keep-going,
// --portfolio and --json. Every good statement's report must be the report a run on that
// statement alone writes; the portfolio lists all 200 with the three errors; its total row, as
// LibreOffice recalculates it, equals the sum of the statements' figures; and the JSON lines
// parse and agree with the portfolio and with each report's Summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <sstream>

#include "batch/portfolio.hpp"
#include "report/workbook_reader.hpp"
#include "support/libreoffice.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

namespace fs = std::filesystem;

constexpr int STATEMENTS = 200;
const std::set<int> BAD = {17, 120, 199};

// Statement i: its own TAN and name, rows whose TDS falls short in varying ways, a challan that
// sometimes covers less than the rows' TDS.
std::string generated_statement(int i) {
    char tan[16];
    std::snprintf(tan, sizeof tan, "MUMA%05dB", i);
    std::vector<Line> lines{fh("20072026"), bh("1", i % 4 == 0 ? "144" : "140", "Q1", "202627")
                                                .set(12, tan)
                                                .set(18, std::string("Deductor ") + tan)};
    const int rows = 1 + i % 4;
    double tax = 0;
    std::vector<Line> dds;
    for (int r = 0; r < rows; ++r) {
        const int amount = 20000 + 1375 * i + 500 * r;
        const double tds = (i + r) % 3 == 0 ? 0 : amount * ((i + r) % 3 == 1 ? 0.01 : 0.02);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", tds);
        tax += tds;
        char pay_date[16];
        std::snprintf(pay_date, sizeof pay_date, "0%d052026", 4 + r % 3);
        dds.push_back(dd(r + 1, r == 2 ? "PANNOTAVBL" : "ABCPE1234F", std::string("Payee ") + text,
                         "1024", pay_date, std::to_string(amount), text, "",
                         r == 1 ? "25062026" : ""));
    }
    char tax_text[32];
    std::snprintf(tax_text, sizeof tax_text, "%.2f", i % 5 == 0 ? tax - 100 : tax);
    lines.push_back(cd(1, rows, tax_text, "07062026"));
    lines.insert(lines.end(), dds.begin(), dds.end());
    return statement(lines);
}

std::string name_of(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%d.txt", 1000 + i);
    return name;
}

// Blanks `count` characters after each `marker` found within `reach` characters of `anchor`.
void blank_after(std::string& text, const std::string& anchor, const std::string& marker,
                 std::size_t count, std::size_t reach) {
    for (std::size_t at = text.find(anchor); at != std::string::npos;
         at = text.find(anchor, at + 1))
        if (const auto m = text.find(marker, at); m != std::string::npos && m <= at + reach)
            for (std::size_t k = m + marker.size();
                 k < std::min(text.size(), m + marker.size() + count); ++k)
                text[k] = '#';
}

// A report's parts with the times masked: its creation time and the "Report generated" text.
std::string masked_parts(const fs::path& report) {
    std::string parts = command_output("unzip -p " + shell_quote(report.string()));
    blank_after(parts, "<dcterms:created", ">", 20, 60);
    blank_after(parts, "<dcterms:modified", ">", 20, 60);
    blank_after(parts, "Report generated", "<t>", 17, 200);
    return parts;
}

TEST(Portfolio, AQuarterEndRunOfTwoHundredStatements) {
    const std::string office = on_path("soffice") ? "soffice" : "libreoffice";
    if (!on_path(office) || !have_xml_tools())
        GTEST_SKIP() << "needs LibreOffice (soffice), unzip and xmllint";
    TempDir dir;
    // Its own settings file, with the built-in values.
    const fs::path program = test::copy_program(dir.path);
    std::vector<std::string> args{"--keep-going", "--portfolio", "Q1 portfolio.xlsx", "--json"};
    for (int i = 0; i < STATEMENTS; ++i) {
        write_file(dir.path / name_of(i),
                   BAD.count(i) ? std::string("not a statement\n") : generated_statement(i));
        args.push_back(name_of(i));
    }
    const RunOutcome batch = run_program(program, args, dir.path);
    EXPECT_EQ(batch.status, 1);
    std::vector<std::string> errors;
    std::istringstream err(batch.err);
    for (std::string line; std::getline(err, line);) errors.push_back(line);
    ASSERT_EQ(errors.size(), BAD.size()) << batch.err;

    // The JSON lines, one per statement in order.
    std::vector<nlohmann::json> json;
    std::istringstream out(batch.out);
    for (std::string line; std::getline(out, line);) json.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(json.size(), std::size_t{STATEMENTS});

    // Each good report against a run on its statement alone, in the same place.
    const fs::path alone = dir.path / "alone";
    fs::create_directory(alone);
    for (int i = 0; i < STATEMENTS; ++i) {
        SCOPED_TRACE(name_of(i));
        const nlohmann::json& j = json[static_cast<std::size_t>(i)];
        EXPECT_EQ(j["statement"], name_of(i));
        if (BAD.count(i)) {
            EXPECT_TRUE(j.contains("error"));
            EXPECT_FALSE(j.contains("report"));
            continue;
        }
        ASSERT_EQ(j["status"], "OK");
        const fs::path report = j["report"].get<std::string>();
        const fs::path batch_copy = alone / report.filename();
        fs::rename(report, batch_copy);
        ASSERT_EQ(run_program(program, {name_of(i)}, dir.path).status, 0);
        ASSERT_EQ(masked_parts(report), masked_parts(batch_copy));
    }

    // The portfolio as LibreOffice recalculates it.
    const fs::path csv = dir.path / "csv";
    recalculate_to_csv(office, dir.path, {dir.path / "Q1 portfolio.xlsx"}, csv);
    const Rows sheet = parse_csv(read_file(csv / "Q1 portfolio-Portfolio.csv"));
    const std::size_t first = 4;  // the row after the column headers
    ASSERT_EQ(sheet.size(), first + STATEMENTS + 1);
    // Columns of the figures and the JSON keys that carry them.
    const std::pair<const char*, const char*> figures[] = {{"G", "deductee_rows"},
                                                           {"H", "short_deduction"},
                                                           {"I", "short_deduction_interest"},
                                                           {"J", "short_payment"},
                                                           {"K", "short_payment_interest"},
                                                           {"L", "late_deduction_interest"},
                                                           {"M", "late_payment_interest"},
                                                           {"N", "late_filing_fee"},
                                                           {"O", "net_payable"},
                                                           {"P", "pan_error_rows"}};
    std::map<std::string, double> sums;
    for (int i = 0; i < STATEMENTS; ++i) {
        SCOPED_TRACE(name_of(i));
        const std::string row = std::to_string(first + 1 + static_cast<std::size_t>(i));
        const nlohmann::json& j = json[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell(sheet, "A" + row), name_of(i));
        if (BAD.count(i)) {
            EXPECT_EQ(cell(sheet, "U" + row), j["error"].get<std::string>());
            EXPECT_EQ(cell(sheet, "H" + row), "");
            continue;
        }
        EXPECT_EQ(cell(sheet, "U" + row), "OK");
        EXPECT_EQ(cell(sheet, "C" + row), j["tan"].get<std::string>());
        EXPECT_EQ(cell(sheet, "D" + row), j["form"].get<std::string>());
        for (const auto& [col, key] : figures) {
            EXPECT_NEAR(std::stod(cell(sheet, col + row)), j[key].get<double>(), 1e-9) << key;
            sums[col] += j[key].get<double>();
        }
        EXPECT_EQ(std::stod(cell(sheet, "Q" + row)), j["warnings"]["high"].get<double>());
    }
    const std::string total = std::to_string(first + 1 + STATEMENTS);
    EXPECT_EQ(cell(sheet, "A" + total), "Total");
    for (const auto& [col, key] : figures)
        EXPECT_NEAR(std::stod(cell(sheet, col + total)), sums[col], 1e-6) << key;
    EXPECT_GT(sums["H"], 0);  // the run had defaults to add up
    EXPECT_GT(sums["J"], 0);

    // The Overview as LibreOffice recalculates it: the 20 largest net payables, largest first,
    // equal ones in the order run, each with its statement and its row of the sheet Portfolio.
    std::vector<int> good;
    for (int i = 0; i < STATEMENTS; ++i)
        if (!BAD.count(i)) good.push_back(i);
    const auto net_of = [&](int i) {
        return json[static_cast<std::size_t>(i)]["net_payable"].get<double>();
    };
    std::stable_sort(good.begin(), good.end(), [&](int a, int b) { return net_of(a) > net_of(b); });
    const Rows overview = parse_csv(read_file(csv / "Q1 portfolio-Overview.csv"));
    for (std::size_t k = 0; k < 20; ++k) {
        const int i = good[k];
        SCOPED_TRACE(name_of(i));
        const std::string row = std::to_string(6 + k);
        EXPECT_EQ(cell(overview, "A" + row), std::to_string(k + 1));
        EXPECT_EQ(cell(overview, "B" + row), name_of(i));
        EXPECT_EQ(cell(overview, "C" + row), json[static_cast<std::size_t>(i)]["deductor"]);
        EXPECT_NEAR(std::stod(cell(overview, "D" + row)), net_of(i), 1e-9);
        EXPECT_EQ(cell(overview, "E" + row),
                  std::to_string(first + 1 + static_cast<std::size_t>(i)));
    }
    EXPECT_EQ(cell(overview, "B26"), "");

    // The JSON figures are the reports' own Summary figures (a sample of the reports).
    for (int i = 0; i < STATEMENTS; i += 23) {
        if (BAD.count(i)) continue;
        SCOPED_TRACE(name_of(i));
        const nlohmann::json& j = json[static_cast<std::size_t>(i)];
        const XSheet summary = Workbook(j["report"].get<std::string>()).sheet("Summary");
        EXPECT_NEAR(summary.number("C19"), j["short_deduction"].get<double>(), 1e-9);
        EXPECT_NEAR(summary.number("C21"), j["short_payment"].get<double>(), 1e-9);
        EXPECT_NEAR(summary.number("E27"), j["net_payable"].get<double>(), 1e-9);
    }
}

// Equal net payables, a failed statement among them and fewer than 20 statements: LibreOffice's
// recalculation of the Overview lists each statement once, largest first, equal ones in the
// order run.
TEST(Portfolio, OverviewRecalculatedListsEqualAmountsInTheOrderRun) {
    const std::string office = on_path("soffice") ? "soffice" : "libreoffice";
    if (!on_path(office)) GTEST_SKIP() << "needs LibreOffice (soffice)";
    TempDir dir;
    const std::vector<std::pair<std::string, double>> statements{
        {"a.txt", 500}, {"b.txt", -1},  {"c.txt", 900}, {"d.txt", 500},
        {"e.txt", 0},   {"f.txt", 900}, {"g.txt", 500}};  // -1: failed
    std::vector<StatementOutcome> outcomes;
    for (const auto& [name, net] : statements) {
        StatementOutcome o;
        o.statement = name;
        if (net < 0) o.error = "This is a folder, not a statement file.";
        o.identity.deductor = "Deductor " + name;
        o.report_path = dir.path / (name + ".xlsx");
        o.totals.net = std::max(net, 0.0);
        outcomes.push_back(o);
    }
    write_portfolio(outcomes, dir.path / "p.xlsx",
                    LocalTime{Date{std::chrono::year{2026} / 7 / 31}, 9, 0, 0});
    recalculate_to_csv(office, dir.path, {dir.path / "p.xlsx"}, dir.path / "csv");
    const Rows overview = parse_csv(read_file(dir.path / "csv" / "p-Overview.csv"));
    const std::vector<std::tuple<std::string, std::string, std::string>> want{
        {"c.txt", "900", "7"}, {"f.txt", "900", "10"}, {"a.txt", "500", "5"},
        {"d.txt", "500", "8"}, {"g.txt", "500", "11"}, {"e.txt", "0", "9"}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        const std::string row = std::to_string(6 + k);
        EXPECT_EQ(cell(overview, "B" + row), std::get<0>(want[k]));
        EXPECT_EQ(cell(overview, "C" + row), "Deductor " + std::get<0>(want[k]));
        EXPECT_EQ(cell(overview, "D" + row), std::get<1>(want[k]));
        EXPECT_EQ(cell(overview, "E" + row), std::get<2>(want[k]));
    }
    EXPECT_EQ(cell(overview, "B12"), "");
}

}  // namespace
}  // namespace corvantis::test
