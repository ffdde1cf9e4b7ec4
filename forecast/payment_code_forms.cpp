#include "forecast/payment_code_forms.hpp"

#include <algorithm>

namespace corvantis {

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
