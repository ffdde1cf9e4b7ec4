// Numbers printed with a decimal point on the current thread, whatever the locale.
#pragma once

#include <string>

#ifndef _WIN32
#include <locale.h>
#endif

namespace corvantis {

// The workbook library prints numbers with the C library's printf, which follows LC_NUMERIC:
// under a comma-decimal locale 1234.5 would be stored as "1234,5". While an object of this
// class lives, the thread that made it prints numbers in the "C" form; the process-wide locale
// and every other thread keep theirs (but for a C runtime without per-thread locales: see
// c_numbers.cpp). Fails with corvantis::Error when the C library cannot make the locale.
class CNumbersOnThisThread {
  public:
    CNumbersOnThisThread();
    ~CNumbersOnThisThread();
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

  private:
#ifdef _WIN32
    int previous_mode_ = -1;  // of _configthreadlocale; -1: no locale per thread
    std::string previous_numeric_;
#else
    locale_t c_numbers_ = nullptr;
    locale_t previous_ = nullptr;
#endif
};

}  // namespace corvantis
