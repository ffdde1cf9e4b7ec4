/*
 * Gives out character space from blocks the pool owns, so text copied in by add keeps its address
 * for as long as its block lives. Small requests are cut one after another from the current block,
 * and next_block starts a fresh one when the rest is too short. absorb takes over another pool's
 * blocks without moving their characters.
 */
#include <cstring>
#include <memory>

#include "base/huge_pages.hpp"
#include "statement/records.hpp"

namespace corvantis {

void TextPool::next_block() {
    if (ordinary_blocks_ == 0) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(FIRST_BLOCK));
        free_ = blocks_.back().get();
        left_ = FIRST_BLOCK;
    } else {
        // One huge page more than the block, for the block to start where a huge page does.
        std::size_t space = LATER_BLOCK + HUGE_PAGE;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(space));
        void* start = blocks_.back().get();
        free_ = static_cast<char*>(std::align(HUGE_PAGE, LATER_BLOCK, start, space));
        left_ = LATER_BLOCK;
        prefer_huge_pages(free_, left_);
    }
    ++ordinary_blocks_;
}

std::span<char> TextPool::allocate(std::size_t size) {
    if (size == 0) return {};
    // A large request gets a block of its own and leaves free_ and left_ alone. Smaller ones are
    // at most a quarter of FIRST_BLOCK, so moving on to a new block gives up less than that of the
    // old one.
    if (size > FIRST_BLOCK / 4) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        return {blocks_.back().get(), size};
    }
    if (size > left_) next_block();
    char* data = free_;
    free_ += size;
    left_ -= size;
    return {data, size};
}

void TextPool::absorb(TextPool& other) {
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    ordinary_blocks_ += other.ordinary_blocks_;
    if (free_ == nullptr) {  // none of its own yet: the other's latest block fills next
        free_ = other.free_;
        left_ = other.left_;
    }
    other.blocks_.clear();
    other.ordinary_blocks_ = 0;
    other.free_ = nullptr;
    other.left_ = 0;
}

std::string_view TextPool::add(std::string_view text) {
    const std::span<char> space = allocate(text.size());
    if (!text.empty()) std::memcpy(space.data(), text.data(), text.size());
    return {space.data(), space.size()};
}

}  // namespace corvantis
