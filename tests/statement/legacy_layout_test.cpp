// Statements in the layout of tax years up to 2025-26 are refused; 2026 statements are read.
#include <gtest/gtest.h>

#include "statement/parse_file.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::Line;

// An invented statement in the old layout: challan records of 41 fields, deductee records of
// 54, with the deductee's challan number, serial, PAN and name at 3, 4, 9 and 12.
std::string old_statement(const std::string& form) {
    Line fh;
    fh.set(17, "").set(0, "1").set(1, "FH").set(2, "NS1").set(3, "R").set(4, "15072025");
    Line bh;
    bh.set(71, "").set(0, "2").set(1, "BH").set(2, "1").set(3, "1").set(4, form);
    bh.set(12, "MUMA12345B").set(16, "202526").set(17, "Q1");
    Line cd;
    cd.set(40, "").set(0, "3").set(1, "CD").set(2, "1").set(3, "1").set(4, "1").set(7, "1000.00");
    Line dd;
    dd.set(53, "").set(0, "4").set(1, "DD").set(2, "1").set(3, "1").set(4, "1").set(9,
                                                                                    "ZQXPA1003M");
    dd.set(12, "ASHA RAO").set(16, "10000.00");
    return test::statement({fh, bh, cd, dd});
}

std::string refusal(const std::string& text) {
    try {
        parse_text(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(OldLayout, EveryOldFormIsRefusedByName) {
    for (const char* form : {"24Q", "26Q", "27Q", "27EQ", " 26q "}) {
        SCOPED_TRACE(form);
        const std::string message = refusal(old_statement(form));
        EXPECT_NE(message.find("This statement uses the Form "), std::string::npos) << message;
        EXPECT_NE(message.find(" layout of tax years up to 2025-26; only Form 140 and Form 144 "
                               "statements (tax year 2026-27 onward) can be forecast."),
                  std::string::npos)
            << message;
    }
    EXPECT_NE(refusal(old_statement("26Q")).find("Form 26Q layout"), std::string::npos);
}

TEST(OldLayout, WideRecordsUnderAnotherFormNumberAreRefused) {
    for (const char* form : {"", "138", "X"}) {
        SCOPED_TRACE(form);
        EXPECT_NE(refusal(old_statement(form)).find("tax years up to 2025-26"), std::string::npos);
    }
}

TEST(OldLayout, StatementsOfThe2026LayoutAreRead) {
    for (const char* name :
         {"140RQ1.txt", "144RQ1.txt", "e2e_exception_form140.txt", "khataos_golden_form140.txt"}) {
        SCOPED_TRACE(name);
        StatementRecords r = parse_file(test::source_dir() / "tests/statement/samples" / name);
        EXPECT_FALSE(r.all_dd.empty());
    }
    // Form numbers other than the old ones keep being read when the records are 2026-wide.
    for (const char* form : {"138", "", "144"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(refusal(test::statement({test::fh(), test::bh("1", form), test::cd(1, 1, "1"),
                                           test::dd(1, "ZQXPA1003M", "A", "1027", "", "1", "1")})),
                  "");
    }
    // The old layout's deductee record is wide even when the file quotes form 140: trust the form.
    EXPECT_EQ(refusal(old_statement("140")), "");
}

}  // namespace
}  // namespace corvantis
