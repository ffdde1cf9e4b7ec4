// Which statement form the Act's payment codes belong to.
#pragma once

#include <string_view>

namespace corvantis {

// A run of payment codes that only one form may quote.
struct CodeForm {
    int first, last;        // both belong to the run
    std::string_view form;  // the form number, as the batch header writes it
    std::string_view kind;  // what the form is for
};

// The run a section code belongs to, or nullptr when the code is not four digits or lies in no
// run.
const CodeForm* code_form(std::string_view code);

}  // namespace corvantis
