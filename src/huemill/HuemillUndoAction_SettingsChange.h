#pragma once
// A change of the palette settings: the selection, the fixed-size flag and
// the maximum palette size before and after.

#include <set>

#include "huemill/core/HuemillUndoAction.h"

class HuemillUndoAction_SettingsChange : public HuemillUndoAction {
public:
    HuemillUndoAction_SettingsChange(HuemillMainWindow* window, const std::set<int>& oldSelection,
        bool oldFixedSize, int oldMaximumSize, const std::set<int>& newSelection, bool newFixedSize,
        int newMaximumSize);

    bool undo() override;
    bool redo() override;

private:
    std::set<int> oldSelection_;
    bool oldFixedSize_;
    int oldMaximumSize_;
    std::set<int> newSelection_;
    bool newFixedSize_;
    int newMaximumSize_;
};
