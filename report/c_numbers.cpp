#include "report/c_numbers.hpp"

#include <clocale>
#include <cstring>

#include "base/error.hpp"

namespace corvantis {

#ifdef _WIN32

// The thread gets a locale of its own, a copy of the process's, whose LC_NUMERIC alone is
// switched; setlocale then changes this thread only. The C runtime of a MinGW build
// (msvcrt.dll) has no locale per thread: there the process's LC_NUMERIC is switched instead, and
// only when it does not print a decimal point already (the window keeps it at "C").
CNumbersOnThisThread::CNumbersOnThisThread()
    : previous_mode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
    if (previous_mode_ == -1 && std::strcmp(std::localeconv()->decimal_point, ".") == 0) return;
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) previous_numeric_ = current;
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersOnThisThread::~CNumbersOnThisThread() {
    if (!previous_numeric_.empty()) std::setlocale(LC_NUMERIC, previous_numeric_.c_str());
    if (previous_mode_ != -1) _configthreadlocale(previous_mode_);
}

#else

// The thread's current locale (the process's, unless the thread has one of its own) with the
// "C" LC_NUMERIC, in use on this thread alone (uselocale).
CNumbersOnThisThread::CNumbersOnThisThread() {
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    if (base == static_cast<locale_t>(0))
        throw Error("Could not write the report: no copy of the locale");
    c_numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);  // takes `base` when it succeeds
    if (c_numbers_ == static_cast<locale_t>(0)) {
        freelocale(base);
        throw Error("Could not write the report: no \"C\" number locale");
    }
    previous_ = uselocale(c_numbers_);
}

CNumbersOnThisThread::~CNumbersOnThisThread() {
    uselocale(previous_);
    freelocale(c_numbers_);
}

#endif

}  // namespace corvantis
