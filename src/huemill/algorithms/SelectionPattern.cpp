#include "huemill/algorithms/SelectionPattern.h"

#include <algorithm>

std::set<int> selectionPattern(int begin, int end, int setNumber, int skipNumber)
{
    const long long take = std::max(setNumber, 1);
    const long long skip = std::max(skipNumber, 0);
    std::set<int> selection;
    // 64-bit steps: begin + skip may pass INT_MAX when end lies near it.
    long long i = begin;
    while (i <= end) {
        for (long long n = 0; n < take && i <= end; ++n, ++i)
            selection.insert(selection.end(), static_cast<int>(i));
        i += skip;
    }
    return selection;
}
