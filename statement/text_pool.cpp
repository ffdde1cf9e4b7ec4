#include <cstring>
#include <iterator>

#include "base/huge_pages.hpp"
#include "statement/records.hpp"

namespace corvantis {

std::span<char> TextPool::allocate(std::size_t size) {
    if (size == 0) return {};
    if (size > BLOCK / 4) {
        // A large text gets a block of its own, kept before the current ordinary block.
        auto block = std::make_unique_for_overwrite<char[]>(size);
        char* data = block.get();
        if (blocks_.empty()) {
            blocks_.push_back(std::move(block));
            used_ = BLOCK;  // no ordinary block yet
        } else {
            blocks_.insert(blocks_.end() - 1, std::move(block));
        }
        return {data, size};
    }
    if (used_ + size > BLOCK) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(BLOCK));
        prefer_huge_pages(blocks_.back().get(), BLOCK);
        used_ = 0;
    }
    char* data = blocks_.back().get() + used_;
    used_ += size;
    return {data, size};
}

void TextPool::absorb(TextPool& other) {
    if (blocks_.empty()) {
        blocks_ = std::move(other.blocks_);
        used_ = other.used_;
    } else {
        // Kept before the current ordinary block, which stays the one that fills next.
        blocks_.insert(blocks_.end() - 1, std::make_move_iterator(other.blocks_.begin()),
                       std::make_move_iterator(other.blocks_.end()));
    }
    other.blocks_.clear();
    other.used_ = BLOCK;
}

std::string_view TextPool::add(std::string_view text) {
    const std::span<char> space = allocate(text.size());
    if (!text.empty()) std::memcpy(space.data(), text.data(), text.size());
    return {space.data(), space.size()};
}

}  // namespace corvantis
