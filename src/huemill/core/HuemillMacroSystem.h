#pragma once
// The recorded macro: the commands in the order they were made, with a cursor
// that the recorded "undo" and "redo" move instead of being stored.

#include <vector>

class HuemillMacroAction;

class HuemillMacroSystem {
public:
    HuemillMacroSystem() = default;
    HuemillMacroSystem(const HuemillMacroSystem&) = delete;
    HuemillMacroSystem& operator=(const HuemillMacroSystem&) = delete;
    // Deletes every action.
    virtual ~HuemillMacroSystem();

    // Takes ownership. "undo" and "redo" move the cursor and are deleted;
    // any other action replaces the actions from the cursor on and is appended.
    void addMacroAction(HuemillMacroAction* action);

    // Whether the cursor moved.
    virtual bool undo();
    virtual bool redo();

    int count() const { return static_cast<int>(actions_.size()); }
    int getCursor() const { return cursor_; }
    // The action at index 0 <= index < count(), oldest first.
    const HuemillMacroAction* at(int index) const { return actions_[index]; }

private:
    std::vector<HuemillMacroAction*> actions_; // owned, oldest first
    int cursor_ = 0; // the number of actions that count as done
};
