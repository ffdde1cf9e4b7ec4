// Asking the system to back large buffers with huge pages.
#pragma once

#include <cstddef>
#include <vector>

namespace corvantis {

// The size of a huge page, on the systems that have them.
inline constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

// Asks that the whole 2 MiB pages within the `bytes` at `data` be backed by huge pages, when the
// system offers them. A million rows fill a hundred megabytes that are written once; in pages of
// 4 KiB each first touch costs a page fault, and the faults took as long as reading the rows.
// Only advice: nothing changes where the system declines it, nor on other systems.
void prefer_huge_pages(const void* data, std::size_t bytes);

// A list of `size` copies of `value`, its storage asked to be backed by huge pages before it is
// first written.
template <class T>
std::vector<T> large_list(std::size_t size, const T& value = T{}) {
    std::vector<T> list;
    list.reserve(size);
    prefer_huge_pages(list.data(), size * sizeof(T));
    list.resize(size, value);
    return list;
}

}  // namespace corvantis
