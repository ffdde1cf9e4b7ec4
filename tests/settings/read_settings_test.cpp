// Reading the settings into typed records: an unusable value does not fail the reading, only its
// first use, with the message that names the file, the entry and the key.
#include <gtest/gtest.h>

#include <functional>

#include "base/error.hpp"
#include "base/program.hpp"
#include "settings/load_config.hpp"
#include "settings/read_settings.hpp"

namespace corvantis {
namespace {

// The pointer is dereferenced without a check, so a case that uses this helper must put section
// 2001 in its patch. The case whose 2001 is a list calls section_rule directly, because there the
// lookup itself has to throw and no field is reached.
const SectionRule& rule_2001(const Settings& s) {
    return *section_rule(s, "2001");
}

// The get() here is already a use of the entry. With "C1": [] it throws before there is a
// certificate to return, while an object with one bad field passes and fails later, at that
// field's own get(). The result of find_entry is not checked, so the patch must name C1.
const Certificate& cert_c1(const Settings& s) {
    return find_entry(s.certificates, "C1")->get();
}

// The patch is JSON laid over the built-in settings, and use is the one call that must throw on
// the result. The message is compared as a whole, so a change of wording in the settings code has
// to be repeated here.
struct Unusable {
    std::string patch;
    std::function<void(const Settings&)> use;
    std::string message;  // after the file's name
};

// Where an entry needs other fields, the patch gives them good values, so the error can only come
// from the field under test: {"rate": 1, "threshold": [5]} must complain of the threshold. A
// missing rate is tried through both rate and rate_as_written, which have to give the same
// message.
TEST(ReadSettings, UnusableValuesFailAtEachUseNotWhenRead) {
    const Unusable cases[] = {
        {R"({"number_grouping": "lakh"})", [](const Settings& s) { s.number_grouping.get(); },
         "setting 'number_grouping' must be \"international\" or \"indian\", not the text "
         "\"lakh\""},
        {R"({"interest_late_deduction_pm": "1.5"})",
         [](const Settings& s) { s.interest_late_deduction_pm.get(); },
         "setting 'interest_late_deduction_pm' must be a number, not the text \"1.5\""},
        {R"({"higher_rate_no_pan": null})", [](const Settings& s) { s.higher_rate_no_pan.get(); },
         "setting 'higher_rate_no_pan' must be a number, not null"},
        {R"({"processing_days": "7"})", [](const Settings& s) { s.processing_days.get(); },
         "setting 'processing_days' must be a number, not the text \"7\""},
        {R"({"filing_date": "05-08-2026"})", [](const Settings& s) { s.filing_date.get(); },
         "setting 'filing_date' '05-08-2026' is not a date of the form YYYY-MM-DD"},
        {R"({"interest_calc_date": 5})", [](const Settings& s) { s.interest_calc_date.get(); },
         "setting 'interest_calc_date' must be a text, not 5"},
        {R"({"pan_error_values": "PANAPPLIED"})",
         [](const Settings& s) { s.pan_error_values.get(); },
         "setting 'pan_error_values' must be a list of texts, not the text \"PANAPPLIED\""},
        {R"({"no_deduction_remarks_26q": ["B", 1]})",
         [](const Settings& s) { s.no_deduction_remarks_26q.get(); },
         "setting 'no_deduction_remarks_26q' must hold only texts, not 1"},
        {R"({"sections": {"2001": [1]}})", [](const Settings& s) { section_rule(s, "2001"); },
         "section 2001 must be a mapping of section settings, not a list"},
        {R"({"sections": {"2001": {"desc": "x"}}})",
         [](const Settings& s) { rule_2001(s).rate.get(); }, "section 2001 'rate' is missing"},
        {R"({"sections": {"2001": {"desc": "x"}}})",
         [](const Settings& s) { rule_2001(s).rate_as_written.get(); },
         "section 2001 'rate' is missing"},
        {R"({"sections": {"2001": {"rate": "ten"}}})",
         [](const Settings& s) { rule_2001(s).rate.get(); },
         "section 2001 'rate' must be a number, not the text \"ten\""},
        {R"({"sections": {"2001": {"rate": 1, "threshold": [5]}}})",
         [](const Settings& s) { rule_2001(s).threshold.get(); },
         "section 2001 'threshold' must be a number, not a list"},
        {R"({"sections": {"2001": {"rate": 1, "confirmed": "no"}}})",
         [](const Settings& s) { rule_2001(s).confirmed.get(); },
         "section 2001 'confirmed' must be true or false, not the text \"no\""},
        {R"({"certificates": {"C1": []}})", [](const Settings& s) { cert_c1(s); },
         "certificate C1 must be an object of rate, limit, consumed_before, from and to"},
        {R"({"certificates": {"C1": {"limit": 100}}})",
         [](const Settings& s) { cert_c1(s).rate.get(); }, "certificate C1 'rate' is missing"},
        {R"({"certificates": {"C1": {"rate": 1, "from": 20260401}}})",
         [](const Settings& s) { cert_c1(s).from.get(); },
         "certificate C1 'from' must be a date of the form YYYY-MM-DD, not 20260401"},
        {R"({"certificates": {"C1": {"rate": 1, "to": "2026-13-01"}}})",
         [](const Settings& s) { cert_c1(s).to.get(); },
         "certificate C1 'to' '2026-13-01' is not a date of the form YYYY-MM-DD"},
        {R"({"certificates": {"C1": {"rate": 1, "limit": "lots"}}})",
         [](const Settings& s) { cert_c1(s).limit.get(); },
         "certificate C1 'limit' must be a number, not the text \"lots\""},
        {R"({"certificates": {"C1": {"rate": 1, "consumed_before": true}}})",
         [](const Settings& s) { cert_c1(s).consumed_before.get(); },
         "certificate C1 'consumed_before' must be a number, not true"},
    };
    for (const Unusable& c : cases) {
        // The assertions below are shared by the whole table, so the trace is what tells which
        // case failed.
        SCOPED_TRACE(c.patch + " -> " + c.message);
        // Declared outside the macro so that it outlives the statement tested there. If the
        // reading throws, ASSERT ends the test, as there would be no settings to use.
        Settings s;
        ASSERT_NO_THROW(s = read_settings(merge_settings(SettingsJson::parse(c.patch))));
        // The second pass proves that the error stays with the value. A reader that threw once and
        // then handed out a default would pass the first use and fail this one.
        for (int use = 0; use < 2; ++use) {
            try {
                c.use(s);
                // Reached only when the use returned normally. ADD_FAILURE records the failure
                // without throwing an Error, so the second use still runs.
                ADD_FAILURE() << "use " << use << " did not fail";
            } catch (const Error& e) {
                // Equality also fixes what stands before the message: the bare file name and a
                // colon, with no folder path, since these settings were merged in memory and not
                // loaded from a folder.
                EXPECT_EQ(std::string(e.what()), std::string(CONFIG_NAME) + ": " + c.message);
            }
        }
    }
}

}  // namespace
}  // namespace corvantis
