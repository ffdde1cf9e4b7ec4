/*
 * Passes to madvise the part of a buffer that consists of whole huge pages; on other systems it
 * does nothing.
 */
#include "base/huge_pages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace corvantis {

void prefer_huge_pages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t PAGE = HUGE_PAGE;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down: 4 MiB starting at 3 MiB gives 4 to 6 MiB.
    const std::uintptr_t first = (start + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t end = (start + bytes) & ~(PAGE - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);  // advice only
#endif
}

}  // namespace corvantis
