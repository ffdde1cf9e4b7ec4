// The portfolio's links to the reports, read back from the saved workbook's relationships and
// resolved as a spreadsheet program resolves a file link: each leads to its report whatever
// characters the report's name and folder hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/utf8_path.hpp"
#include "batch/portfolio.hpp"
#include "panlist/xml_part.hpp"
#include "panlist/zip_parts.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

const LocalTime NOW{Date{std::chrono::year{2026}, std::chrono::month{7}, std::chrono::day{31}}, 9,
                    0, 0};

struct Hyperlink {
    std::string id, location;
};

// A sheet's hyperlinks by cell.
struct SheetLinks : XmlEvents {
    std::map<std::string, Hyperlink> by_cell;
    void start(std::string_view name, const char** attributes) override {
        if (name != "hyperlink") return;
        by_cell[std::string(attribute(attributes, "ref").value_or(""))] = {
            std::string(attribute(attributes, "id", true).value_or("")),
            std::string(attribute(attributes, "location").value_or(""))};
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}
};

// A relationships part's targets by id, with their mode.
struct Targets : XmlEvents {
    std::map<std::string, std::pair<std::string, std::string>> by_id;
    void start(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        by_id[std::string(attribute(attributes, "Id").value_or(""))] = {
            std::string(attribute(attributes, "Target").value_or("")),
            std::string(attribute(attributes, "TargetMode").value_or(""))};
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}
};

// The links of the portfolio's sheet that has them: (cell, relationship target) for each.
std::vector<std::pair<std::string, std::string>> portfolio_links(
    const std::filesystem::path& path) {
    const std::string bytes = test::read_file(path);
    ZipArchive zip(bytes);
    std::vector<std::pair<std::string, std::string>> out;
    for (int n = 1; n <= 3; ++n) {
        const std::string sheet = "sheet" + std::to_string(n) + ".xml";
        SheetLinks links;
        if (!parse_xml_part(zip, "xl/worksheets/" + sheet, links) || links.by_cell.empty())
            continue;
        Targets targets;
        EXPECT_TRUE(parse_xml_part(zip, "xl/worksheets/_rels/" + sheet + ".rels", targets));
        for (const auto& [cell, link] : links.by_cell) {
            EXPECT_EQ(link.location, "") << cell << ": the link names a place inside the file";
            const auto& [target, mode] = targets.by_id[link.id];
            EXPECT_EQ(mode, "External") << cell;
            out.emplace_back(cell, target);
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The file a link's target (a URI reference) names, relative to the folder `base`: a "#" would
// begin a place inside the file and a "?" a query, so the path ends there; %XX gives byte XX;
// "\" separates folders; "file:///" begins an absolute path.
std::filesystem::path resolved(std::string target, const std::filesystem::path& base) {
    const bool absolute = target.starts_with("file:///");
    if (absolute) target.erase(0, 8);
    target = target.substr(0, target.find_first_of("#?"));
    std::string path;
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size() && hex_value(target[i + 1]) >= 0 &&
            hex_value(target[i + 2]) >= 0) {
            path += static_cast<char>(hex_value(target[i + 1]) * 16 + hex_value(target[i + 2]));
            i += 2;
        } else if (target[i] == '\\') {
            path += '/';
        } else {
            path += target[i];
        }
    }
    const std::filesystem::path file = path_of_utf8(path);
    return absolute ? file : base / file;
}

TEST(PortfolioLinks, EachLinkLeadsToItsReportWhateverItsNameHolds) {
    std::vector<std::string> names{
        "Client #12 Q1",
        "100% done",
        "a%20b",
        "\u20B9 5,000 \u0928\u092E\u0938\u094D\u0924\u0947",
        "semi;colon&amp'quote",
        "[x]{y}^`~!@$=+()",
        "#",
        "%",
    };
#ifndef _WIN32
    // Characters Windows does not allow in file names.
    for (const char* name : {"a:b", "what?", "pipe|", "back\\slash", "\"quoted\"", "<lt>", "C:x"})
        names.emplace_back(name);
#endif
    const test::TempDir dir;
    const std::filesystem::path folder = dir.path / path_of_utf8("Portfolios #1 100%");
    const std::filesystem::path sub = folder / path_of_utf8("sub folder #2 \u20B9");
    std::filesystem::create_directories(sub);
    std::vector<StatementOutcome> outcomes;
    for (const std::string& name : names)
        for (const std::filesystem::path& where : {folder, sub, dir.path}) {
            StatementOutcome o;
            o.statement = name + ".txt";
            o.report_path = where / path_of_utf8(name + "_Corvantis.xlsx");
            test::write_file(o.report_path, "report");
            outcomes.push_back(std::move(o));
        }
    const std::filesystem::path portfolio = folder / "Portfolio_Corvantis.xlsx";
    write_portfolio(outcomes, portfolio, NOW);

    const auto links = portfolio_links(portfolio);
    ASSERT_EQ(links.size(), outcomes.size());
    std::vector<std::filesystem::path> found;
    for (const auto& [cell, target] : links) {
        const std::filesystem::path file = resolved(target, folder);
        EXPECT_TRUE(std::filesystem::exists(file)) << cell << ": " << target;
        if (std::filesystem::exists(file)) found.push_back(std::filesystem::canonical(file));
    }
    for (const StatementOutcome& o : outcomes) {
        const auto report = std::filesystem::canonical(o.report_path);
        EXPECT_NE(std::find(found.begin(), found.end(), report), found.end())
            << utf8_of_path(report) << " has no link that leads to it";
    }
}

}  // namespace
}  // namespace corvantis
