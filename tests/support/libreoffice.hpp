// Spreadsheet figures as LibreOffice computes them: a private profile that makes it recalculate
// every formula of an .xlsx file on loading, the headless conversion of each sheet to CSV, and
// reading cells back from that CSV.
#pragma once

#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {

using Rows = std::vector<std::vector<std::string>>;

inline Rows parse_csv(const std::string& text) {
    Rows rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The value of cell `ref` ("C19") in a sheet read from CSV.
inline std::string cell(const Rows& rows, const std::string& ref) {
    const auto col = static_cast<std::size_t>(ref[0] - 'A');
    const auto row = static_cast<std::size_t>(std::stoul(ref.substr(1)) - 1);
    if (row >= rows.size() || col >= rows[row].size()) return {};
    return rows[row][col];
}

inline bool on_path(const std::string& program) {
#ifdef _WIN32
    (void)program;
    return false;  // the check runs the Linux program and its headless conversion
#else
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// A private LibreOffice profile that recalculates every formula of an .xlsx file on loading.
inline void write_recalc_profile(const std::filesystem::path& profile) {
    std::filesystem::create_directories(profile / "user");
    write_file(profile / "user" / "registrymodifications.xcu",
               R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
}

// A workbook whose one formula carries a wrong cached result: shows whether LibreOffice
// recalculated or only read back what the file stored.
inline void write_probe(const std::filesystem::path& path) {
    lxw_workbook* wb = workbook_new(path.string().c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Probe");
    worksheet_write_formula_num(ws, 0, 0, "=1+2", nullptr, 99);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Converts each of `files` to one CSV per sheet in `out`
// ("{name}-{sheet}.csv"), with LibreOffice recalculating every formula first, under a private
// profile made in `work`. Fails the test when the conversion fails or LibreOffice did not
// recalculate (a probe workbook with a wrong cached result shows it).
inline void recalculate_to_csv(const std::string& office, const std::filesystem::path& work,
                               std::vector<std::filesystem::path> files,
                               const std::filesystem::path& out) {
    write_recalc_profile(work / "profile");
    write_probe(work / "probe.xlsx");
    files.push_back(work / "probe.xlsx");
    std::string quoted;
    for (const std::filesystem::path& file : files) {
        quoted += ' ';  // appended apart: g++ 12 warns falsely on " " + string
        quoted += shell_quote(file.string());
    }
    const std::string command =
        office + " -env:UserInstallation=file://" + (work / "profile").string() +
        " --headless --convert-to " +
        shell_quote(
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1") +
        " --outdir " + shell_quote(out.string()) + quoted + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Rows probe = parse_csv(read_file(out / "probe-Probe.csv"));
    ASSERT_EQ(cell(probe, "A1"), "3") << "LibreOffice did not recalculate; checks on its figures "
                                         "would only read back the cached results";
}

}  // namespace corvantis::test
