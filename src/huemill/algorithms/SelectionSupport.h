#pragma once
// The "selected only" rule shared by the manipulations: with an empty
// selection every entry changes, otherwise only the selected ones.

#include <set>

inline bool entryChanges(const std::set<int>& selection, int index)
{
    return selection.empty() || selection.count(index) != 0;
}
