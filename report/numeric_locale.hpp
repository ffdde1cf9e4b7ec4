// The workbook library prints numbers with the C library, which follows LC_NUMERIC: under a
// comma-decimal locale 1234.5 would be stored as "1234,5". Workbooks are written under "C".
#pragma once

#include <clocale>
#include <string>

namespace corvantis {

// Sets LC_NUMERIC to "C" for its life and restores it after.
class CNumbers {
  public:
    CNumbers() {
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) saved_ = current;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumbers() {
        if (!saved_.empty()) std::setlocale(LC_NUMERIC, saved_.c_str());
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

  private:
    std::string saved_;
};

}  // namespace corvantis
