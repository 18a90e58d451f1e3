/*
 * Keeps the undo history as an owned vector plus a position, and sends each new action either into
 * an open combined step or onto the history. beginCombined and endCombined nest through a depth
 * counter. Only when that counter falls to zero is the combined step passed to addUndoAction as
 * one action. undo and redo move the position only when the action succeeds.
 */
#include "huemill/core/HuemillUndoSystem.h"

#include "huemill/core/HuemillUndoAction.h"
#include "huemill/core/HuemillUndoAction_Combined.h"

#include <memory>

HuemillUndoSystem::CombinedGuard::CombinedGuard(
    HuemillUndoSystem& system, HuemillMainWindow* window)
    : system_(system)
{
    system_.beginCombined(window);
}

HuemillUndoSystem::CombinedGuard::~CombinedGuard() { system_.endCombined(); }

HuemillUndoSystem::~HuemillUndoSystem()
{
    clear();
    delete combined_;
}

void HuemillUndoSystem::addUndoAction(HuemillUndoAction* action)
{
    if (combined_) {
        combined_->add(action);
        return;
    }
    // Recording after undos drops the redo tail. With 5 actions and position 3, the actions at
    // indices 3 and 4 are deleted before the new one goes in.
    while (static_cast<int>(actions_.size()) > position_) {
        delete actions_.back();
        actions_.pop_back();
    }
    actions_.push_back(action);
    ++position_;
    // With a limit of 20 this keeps at most 19 actions: adding the 20th evicts the oldest, and
    // removeOldest moves the position back with it.
    while (static_cast<int>(actions_.size()) >= limit_)
        removeOldest();
}

void HuemillUndoSystem::beginCombined(HuemillMainWindow* window)
{
    if (!combined_)
        combined_ = new HuemillUndoAction_Combined(window);
    ++combinedDepth_;
}

void HuemillUndoSystem::endCombined()
{
    if (!combined_)
        return;
    if (--combinedDepth_ > 0)
        return;
    HuemillUndoAction_Combined* closed = combined_;
    // Cleared before the call, since addUndoAction would otherwise add the step to itself.
    combined_ = nullptr;
    addUndoAction(closed);
}

void HuemillUndoSystem::abandonCombined()
{
    if (!combined_)
        return;
    // Closed first, so that the undo does not record into it.
    const std::unique_ptr<HuemillUndoAction_Combined> abandoned(combined_);
    combined_ = nullptr;
    combinedDepth_ = 0;
    abandoned->undo();
}

bool HuemillUndoSystem::undo()
{
    if (position_ == 0)
        return false;
    if (actions_[position_ - 1]->undo())
        --position_;
    return true;
}

bool HuemillUndoSystem::redo()
{
    if (position_ == static_cast<int>(actions_.size()))
        return false;
    if (actions_[position_]->redo())
        ++position_;
    return true;
}

bool HuemillUndoSystem::canUndo() const
{
    return position_ > 0 && static_cast<int>(actions_.size()) >= position_;
}

bool HuemillUndoSystem::canRedo() const { return position_ < static_cast<int>(actions_.size()); }

void HuemillUndoSystem::clear()
{
    while (!actions_.empty()) {
        delete actions_.back();
        actions_.pop_back();
    }
    position_ = 0;
}

void HuemillUndoSystem::removeOldest()
{
    if (actions_.empty())
        return;
    delete actions_.front();
    actions_.erase(actions_.begin());
    if (position_ > 0)
        --position_;
}
