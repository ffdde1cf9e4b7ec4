// The window's application keeps the C library's decimal point at "." under a comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/application.hpp"

namespace corvantis {
namespace {

TEST(NumericLocale, StaysCUnderAGermanUserLocale) {
    const char* german = "de_DE.UTF-8";
    if (!std::setlocale(LC_ALL, german))
        GTEST_SKIP() << "locale " << german << " is not installed (generate it with localedef)";
    std::setlocale(LC_ALL, "C");
#ifdef _WIN32
    _putenv_s("LC_ALL", german);
#else
    setenv("LC_ALL", german, 1);
#endif
    static int argc = 1;
    static char name[] = "numeric_locale_test";
    static char* argv[] = {name, nullptr};
    const auto app = make_application(argc, argv);
    // The application took the user's locale for the C library (texts are German) ...
    EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("de_DE"), std::string::npos);
    // ... but numbers are still written with a decimal point.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 1234.5);
    EXPECT_STREQ(text, "1234.5");
}

}  // namespace
}  // namespace corvantis
