// Which statement form the Act's payment codes belong to.
#pragma once

#include <array>
#include <string_view>

namespace corvantis {

// A run of payment codes that only one form may quote.
struct CodeForm {
    int first, last;        // both belong to the run
    std::string_view form;  // the form number, as the batch header writes it
    std::string_view kind;  // what the form is for
};

// Codes 1058 to 1067 belong to both forms and so to neither run; salary (1001 to 1004) and tax
// collected at source have statements of their own and are not checked here.
inline constexpr std::array<CodeForm, 2> CODE_FORMS = {{
    {1005, 1038, "140", "payments to residents"},
    {1039, 1057, "144", "payments to non-residents"},
}};

// The run a section code belongs to, or nullptr when the code is not four digits or lies in no
// run.
const CodeForm* code_form(std::string_view code);

}  // namespace corvantis
