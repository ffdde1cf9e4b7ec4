// The settings file: first run, merging over the built-in settings, malformed files, dates.
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/default_config.hpp"
#include "settings/load_config.hpp"
#include "settings/settings_json.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Only builds the path. The file exists once a test writes it or a load creates it.
std::filesystem::path config_in(const TempDir& dir) {
    return dir.path / CONFIG_NAME;
}

// The first load both returns the settings and creates the file; the second takes the path of an
// existing file. The bytes are compared with a stored sample, so a change to the built-in settings
// needs the same change in first_run_config.json.
TEST(FirstRun, WritesTheBuiltInSettingsByteForByte) {
    TempDir dir;
    SettingsJson loaded = load_config_from(dir.path);
    EXPECT_EQ(loaded, default_config());
    const std::string written = read_file(config_in(dir));
    EXPECT_EQ(written, read_file(test::source_dir() / "tests/settings/first_run_config.json"));
    // Rates keep their decimal point, whole numbers stay whole.
    EXPECT_NE(written.find("\"rate\": 2.0,"), std::string::npos);
    // Checked in the text because parsed JSON numbers compare by value: 50000 and 50000.0 are
    // equal there, so the comparison with default_config() would not notice a changed spelling.
    EXPECT_NE(written.find("\"threshold\": 50000,"), std::string::npos);
    EXPECT_NE(written.find("\"nr_cess_percent\": 4.0,"), std::string::npos);
    // Read back, the file gives the same settings, and a second load leaves it untouched.
    EXPECT_EQ(load_config_from(dir.path), default_config());
    // The same bytes as after the first load, so the second one did not write the file in another
    // form.
    EXPECT_EQ(read_file(config_in(dir)), written);
}

TEST(FirstRun, UnwritableFolderFallsBackSilently) {
    TempDir dir;
#ifdef _WIN32
    const bool read_only_folders = false;  // folder modes do not stop writers on Windows
#else
    // Permission bits do not stop root, so the read-only folder proves something only for an
    // ordinary user.
    const bool read_only_folders = geteuid() != 0;
#endif
    if (!read_only_folders) {
        // root writes anywhere; a "folder" that is a plain file cannot take the settings either
        write_file(dir.path / "not_a_folder", "x");
        // No file can be created below a plain file, so the write fails for root and on Windows
        // too. The load must still return the built-in settings and not throw.
        EXPECT_EQ(load_config_from(dir.path / "not_a_folder"), default_config());
        return;
    }
#ifndef _WIN32
    // Read and search permission stay, write permission goes: the load can see that there is no
    // settings file but cannot create one.
    chmod(dir.path.c_str(), 0555);
    EXPECT_EQ(load_config_from(dir.path), default_config());
    EXPECT_FALSE(std::filesystem::exists(config_in(dir)));
    // Gives write permission back so that the folder's contents can be changed again. The checks
    // above are EXPECT and not ASSERT, so a failed one does not skip this.
    chmod(dir.path.c_str(), 0755);
#endif
}

// Sections are merged one level down, by code, while any other key is taken whole from the file. A
// section named in the file loses the built-in fields it does not repeat.
TEST(Merge, SectionsReplaceWholeEntriesAndOtherKeysReplaceWholeValues) {
    TempDir dir;
    write_file(config_in(dir), R"({
  "sections": {"1009": {"rate": 5}, "2001": {"rate": 1.5}},
  "pan_error_values": ["PANNOTAVBL"],
  "certificates": {"ABC1234567": {"rate": 0.5}},
  "my_own_key": [1, 2]
})");
    SettingsJson s = load_config_from(dir.path);
    const SettingsJson& sections = s["sections"];
    // The 14 built-in sections plus 2001; 1009 replaces an entry and adds none.
    EXPECT_EQ(sections.size(), 15u);
    // Indexing a const JSON object does not insert a missing key and requires that the key exists,
    // so these lookups depend on the merge having kept it.
    EXPECT_EQ(sections["1009"], SettingsJson::parse(R"({"rate": 5})"));  // no threshold any more
    EXPECT_EQ(sections["1024"], default_config()["sections"]["1024"]);
    EXPECT_EQ(sections["2001"]["rate"], 1.5);
    EXPECT_EQ(s["pan_error_values"], SettingsJson::parse(R"(["PANNOTAVBL"])"));
    EXPECT_EQ(s["certificates"].size(), 1u);
    EXPECT_EQ(s["my_own_key"], SettingsJson::parse("[1, 2]"));
    EXPECT_EQ(s["higher_rate_no_pan"], 20.0);
    // The file's certificate must not have leaked into the built-in settings, which later calls
    // hand out again.
    EXPECT_TRUE(default_config()["certificates"].empty());
    // The distinction between whole and decimal numbers survives the merge: 5 from the file stays
    // "5" and the built-in 20.0 stays "20.0".
    EXPECT_EQ(setting_as_written(s["sections"]["1009"]["rate"]), "5");
    EXPECT_EQ(setting_as_written(s["higher_rate_no_pan"]), "20.0");
}

TEST(Merge, AFileNamingOneSectionGetsEveryOtherBuiltInSectionInCodeOrder) {
    // As a settings file written before codes were added to the built-in table would be.
    TempDir dir;
    write_file(config_in(dir), R"({"sections": {"1009": {"rate": 10.0, "threshold": 60000}}})");
    // Held by value, because the loaded settings are a temporary that ends with this statement; a
    // reference into it would dangle.
    const SettingsJson sections = load_config_from(dir.path)["sections"];
    std::vector<std::string> codes;
    for (const auto& [code, rule] : sections.items()) {
        codes.push_back(code);
        // 1009 is the one section the file replaces, so it is compared on its own at the end.
        if (code != "1009") {
            EXPECT_EQ(rule, default_config()["sections"][code]) << code;
        }
    }
    // 1009 keeps its built-in place between 1008 and 1011. Had the file's sections been put first,
    // or its entry appended, this list would differ.
    EXPECT_EQ(codes, (std::vector<std::string>{"1005", "1006", "1008", "1009", "1011", "1020",
                                               "1021", "1023", "1024", "1026", "1027", "1028",
                                               "1031", "1057"}));
    EXPECT_EQ(sections["1009"], SettingsJson::parse(R"({"rate": 10.0, "threshold": 60000})"));
}

// Only a missing file is written. One that exists stays as the user left it, even when it holds no
// settings at all.
TEST(Merge, AnEmptyObjectKeepsEveryBuiltInValueAndTheFileIsNeverRewritten) {
    TempDir dir;
    write_file(config_in(dir), "{}");
    EXPECT_EQ(load_config_from(dir.path), default_config());
    EXPECT_EQ(read_file(config_in(dir)), "{}");
}

// The last field is a fragment that the message must contain, not the full text, unlike in the
// tests that compare whole messages.
struct BadFile {
    const char* name;
    std::string content;
    const char* says;
};

TEST(Malformed, FailsNamingTheFileAndTheProblem) {
    // The column counts from 1: in {"processing_days": 7,,} the 7 is at 21, the first comma at 22
    // and the second, where parsing stops, at 23. The empty file exists, so it is a parse error
    // and not a first run.
    const BadFile cases[] = {
        {"syntax error", "{\"processing_days\": 7,,}", "parse error at line 1, column 23"},
        {"not an object", "[1, 2]", "object"},
        {"sections not an object", "{\"sections\": [\"1009\"]}", "sections"},
        {"byte-order mark", "\xEF\xBB\xBF{}", "starts with a byte-order mark"},
        {"empty file", "", "parse error"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(config_in(dir), c.content);
        try {
            load_config_from(dir.path);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("corvantis_config.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // The JSON library begins its own messages with this tag, which must be gone from the
            // text shown to the user.
            EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
        }
    }
}

// The message of loading `content` as the settings file ("" when it loads).
std::string load_error(const std::string& content) {
    // A fresh folder for each call, so no result depends on the content tried before.
    TempDir dir;
    write_file(config_in(dir), content);
    try {
        load_config_from(dir.path);
    } catch (const std::exception& e) {
        // The text is copied into the returned string here, while the exception still exists.
        return e.what();
    }
    return "";
}

// `depth` lists one inside the other under a key.
std::string nested(std::size_t depth) {
    // The enclosing object adds a level: nested(2) is {"x": [[]]}, three levels deep.
    return "{\"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST(Malformed, DeepNestingFailsNamingTheFileInsteadOfExhaustingTheStack) {
    // The object plus MAX_SETTINGS_DEPTH - 1 lists is exactly the deepest nesting allowed, so it
    // must load.
    EXPECT_EQ(load_error(nested(MAX_SETTINGS_DEPTH - 1)), "");  // the object and its lists
    // The first depth is one level over the limit, which catches an off-by-one. The second is far
    // beyond it and must be refused with the same message, without recursion that deep.
    for (const std::size_t depth : {std::size_t{MAX_SETTINGS_DEPTH}, std::size_t{100'000}}) {
        SCOPED_TRACE(depth);
        const std::string message = load_error(nested(depth));
        EXPECT_TRUE(message.ends_with(
            "corvantis_config.json: values are nested more than 256 levels deep"))
            << message;
    }
}

#ifndef _WIN32
TEST(Malformed, AFileThatCannotBeOpenedFailsWithTheSystemsReason) {
    // A socket in the settings file's place: there, not a folder, and no file to open, even for
    // root.
    TempDir dir;
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = config_in(dir).string();
    // The address holds the path in a fixed array. Strictly less leaves room for the terminating
    // zero, which the copy below includes with its size + 1.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding creates the socket's entry in the folder, so it has to come before the load; without
    // it the load would find no file and write one.
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    try {
        load_config_from(dir.path);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // Opening a socket by its path fails with ENXIO on Linux. The full path is expected here,
        // as the user needs to know which file could not be opened.
        EXPECT_EQ(std::string(e.what()), path + ": cannot be read: " + std::strerror(ENXIO));
    }
    // Closing releases the descriptor only; the entry in the folder stays until it is removed.
    close(s);
}
#endif

// Unlike a value of the wrong kind, which waits for its first use, a number out of range stops the
// load at once, whether it stands at the top level, in a section or in a certificate.
TEST(WrongFigures, NegativeAmountsAndRatesAbove100PerCentFailTheLoadNamingTheKey) {
    struct Case {
        std::string settings, says;
    };
    // Amounts have only a lower bound, rates an upper one as well. 1e308 is a valid double, so it
    // must be caught by the limit of 100 and not by the parser; the message spells it 1e+308.
    const Case cases[] = {
        {R"({"late_fee_per_day": -200})",
         "setting 'late_fee_per_day' is -200: it cannot be negative"},
        {R"({"processing_days": -3})", "setting 'processing_days' is -3: it cannot be negative"},
        {R"({"interest_late_payment_pm": -1.5})",
         "setting 'interest_late_payment_pm' is -1.5: it cannot be negative"},
        {R"({"higher_rate_no_pan": 1e308})",
         "setting 'higher_rate_no_pan' is 1e+308: a rate cannot be above 100 per cent"},
        {R"({"sections": {"1027": {"rate": -2, "threshold": 0}}})",
         "section 1027 'rate' is -2: it cannot be negative"},
        {R"({"sections": {"1027": {"rate": 1e308}}})",
         "section 1027 'rate' is 1e+308: a rate cannot be above 100 per cent"},
        {R"({"sections": {"1009": {"rate": 10, "threshold": -50000}}})",
         "section 1009 'threshold' is -50000: it cannot be negative"},
        {R"({"certificates": {"C1": {"rate": 0.5, "limit": -1}}})",
         "certificate C1 'limit' is -1: it cannot be negative"},
        {R"({"certificates": {"C1": {"rate": 0.5, "consumed_before": -10}}})",
         "certificate C1 'consumed_before' is -10: it cannot be negative"},
        {R"({"certificates": {"C1": {"rate": 101}}})",
         "certificate C1 'rate' is 101: a rate cannot be above 100 per cent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(load_error(c.settings), "corvantis_config.json: " + c.says);
    }
    // The edges, and what is not a number, which stays the error of its first use.
    EXPECT_EQ(load_error(R"({"late_fee_per_day": 0, "nr_cess_percent": 100,
                             "sections": {"1027": {"rate": "ten"}}})"),
              "");
}

// The second argument only names the setting for the error message; it has no part in reading the
// date.
TEST(Iso, ReadsSettingsDates) {
    using namespace std::chrono;
    // Empty or blank text means that no date is set: the result holds no value, and nothing is
    // thrown.
    EXPECT_FALSE(iso("", "filing_date"));
    EXPECT_FALSE(iso("   ", "filing_date"));
    EXPECT_EQ(iso("2026-08-05", "filing_date"), Date{2026y / August / 5});
    // Outer blanks and months or days of one digit are accepted.
    EXPECT_EQ(iso(" 2026-8-5 ", "filing_date"), Date{2026y / August / 5});
    // 2026-02-30 has the right form but is no day of the calendar, so the form alone is not
    // enough. The others break the order, the separator, the length of the year or month, or have
    // a character left over.
    for (const char* bad :
         {"05-08-2026", "2026-02-30", "2026/08/05", "26-08-05", "2026-08-05x", "2026-123-1"}) {
        SCOPED_TRACE(bad);
        try {
            iso(bad, "filing_date");
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("filing_date"), std::string::npos) << e.what();
        }
    }
}

// Merging accepts both wrong values without complaint; the error comes from the accessor that asks
// for a list or a number.
TEST(WrongKinds, AccessorsNameTheKey) {
    SettingsJson s = merge_settings(
        SettingsJson::parse(R"({"government_deductor_types": 5, "processing_days": "x"})"));
    // The lambdas hold s by reference and run in the loop below, so s must outlive the table and
    // is declared before it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"government_deductor_types", [&] { setting_text_list(s, "government_deductor_types"); }},
        {"processing_days", [&] { setting_number(s, "processing_days"); }},
    };
    for (const auto& [key, call] : cases) {
        SCOPED_TRACE(key);
        try {
            call();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            // Only the key is looked for, which leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace corvantis
