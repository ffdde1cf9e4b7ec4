// Whether a family of word sets holds two sets with no word in common.
#pragma once

#include <string>
#include <vector>

namespace corvantis {

// Each set sorted, without repeats. True when two of the sets, taken at different positions of
// `sets`, share no word; an empty set shares no word with any set, another empty one included.
// The outcome is that of comparing every pair. The cost is close to linear in the total size of
// the sets: a word held by every set settles it at once, words held by one set only are set
// aside (they can make no pair meet), and what remains is counted through the subsets of each
// set when it has up to eight words.
bool any_disjoint_pair(const std::vector<std::vector<std::string>>& sets);

}  // namespace corvantis
