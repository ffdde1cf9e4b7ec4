#include "forecast/payment_code_forms.hpp"

#include <algorithm>
#include <array>

namespace corvantis {

namespace {

// Codes 1058 to 1067 belong to both forms and so to neither run; salary (1001 to 1004) and tax
// collected at source have statements of their own and are not checked here.
constexpr std::array<CodeForm, 2> CODE_FORMS = {{
    {1005, 1038, "140", "payments to residents"},
    {1039, 1057, "144", "payments to non-residents"},
}};

}  // namespace

const CodeForm* code_form(std::string_view code) {
    const bool four_digits = code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) {
                                 return c >= '0' && c <= '9';
                             });
    if (!four_digits) return nullptr;
    int number = 0;
    for (char c : code) number = number * 10 + (c - '0');
    for (const CodeForm& run : CODE_FORMS)
        if (number >= run.first && number <= run.last) return &run;
    return nullptr;
}

}  // namespace corvantis
