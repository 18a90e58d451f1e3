#pragma once
// A selection of palette indices built from a regular pattern: from `begin`,
// take `setNumber` consecutive indices, skip `skipNumber`, and repeat while
// the index lies at or below `end` (inclusive).

#include <set>

/// The indices begin .. end (inclusive) taken in runs of setNumber, each run
/// followed by a gap of skipNumber. Empty when begin > end. A setNumber below
/// 1 counts as 1 and a negative skipNumber as 0, so the loop always ends.
std::set<int> selectionPattern(int begin, int end, int setNumber, int skipNumber);
