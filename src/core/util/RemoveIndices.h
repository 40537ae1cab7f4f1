#pragma once
// Deletes the elements at a set of indices, given in any order: repeated and
// out-of-range indices are ignored. Returns the number deleted.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
std::size_t RemoveIndices(std::vector<T>& items, std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::size_t removed = 0;
    // From the highest index down, so that the indices still to go keep
    // naming the elements they named.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= items.size()) continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*it));
        ++removed;
    }
    return removed;
}
