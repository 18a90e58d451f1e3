#pragma once
// The document's undo history: a bounded list of recorded changes with a
// position between the applied ones (before it) and the undone ones (from it
// on). A command that changes several things at once records them inside a
// combined step, most safely through CombinedGuard.

#include <vector>

class HuemillMainWindow;
class HuemillUndoAction;
class HuemillUndoAction_Combined;

class HuemillUndoSystem {
public:
    // Opens a combined step for its lifetime and closes it on every way out
    // of the scope, an exception included.
    class CombinedGuard {
    public:
        CombinedGuard(HuemillUndoSystem& system, HuemillMainWindow* window);
        ~CombinedGuard();
        CombinedGuard(const CombinedGuard&) = delete;
        CombinedGuard& operator=(const CombinedGuard&) = delete;

    private:
        HuemillUndoSystem& system_;
    };

    HuemillUndoSystem() = default;
    HuemillUndoSystem(const HuemillUndoSystem&) = delete;
    HuemillUndoSystem& operator=(const HuemillUndoSystem&) = delete;
    // Deletes the history and a combined step still open.
    virtual ~HuemillUndoSystem();

    // Takes ownership. Inside a combined step the action joins that step;
    // otherwise the undone actions are dropped, the action is appended and
    // the oldest go until fewer than the limit (20) are kept.
    void addUndoAction(HuemillUndoAction* action);

    // Opens a combined step. While one is open, a further begin joins it and
    // only the matching outermost end closes it.
    void beginCombined(HuemillMainWindow* window);
    // Closes the outermost combined step and adds it to the history; without
    // an open step it does nothing.
    void endCombined();
    // Closes the open combined step, however deeply opened, without adding it
    // to the history: its actions are undone, the last first, and deleted.
    // For a change of several steps that failed half-way; the history stays
    // as it was. Without an open step it does nothing.
    void abandonCombined();

    // Whether there was an action to undo (redo). The position moves only
    // when the action reports success.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    // Deletes every action; an open combined step stays open.
    void clear();
    // Deletes the oldest action and moves the position back with it.
    void removeOldest();

    int count() const { return static_cast<int>(actions_.size()); }
    int getPosition() const { return position_; }
    int getLimit() const { return limit_; }
    bool isCombinedOpen() const { return combined_ != nullptr; }

private:
    std::vector<HuemillUndoAction*> actions_; // owned, oldest first
    int position_ = 0;
    int limit_ = 20;
    HuemillUndoAction_Combined* combined_ = nullptr; // owned while open
    int combinedDepth_ = 0;
};
