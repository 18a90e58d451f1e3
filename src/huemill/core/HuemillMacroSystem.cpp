/*
 * Keeps an owned list of recorded actions and a cursor; undo and redo move only the cursor, and a
 * new action first drops every action past it.
 */
#include "huemill/core/HuemillMacroSystem.h"

#include "huemill/core/HuemillMacroAction.h"

HuemillMacroSystem::~HuemillMacroSystem()
{
    while (!actions_.empty()) {
        delete actions_.back();
        actions_.pop_back();
    }
}

void HuemillMacroSystem::addMacroAction(HuemillMacroAction* action)
{
    const QString& name = action->getName();
    if (name == QLatin1String("undo")) {
        undo();
        delete action;
        return;
    }
    if (name == QLatin1String("redo")) {
        redo();
        delete action;
        return;
    }
    // Example: three actions with the cursor at 1 lose the last two, and the new one becomes the
    // second.
    while (static_cast<int>(actions_.size()) > cursor_) {
        delete actions_.back();
        actions_.pop_back();
    }
    actions_.push_back(action);
    ++cursor_;
}

bool HuemillMacroSystem::undo()
{
    if (cursor_ == 0)
        return false;
    --cursor_;
    return true;
}

bool HuemillMacroSystem::redo()
{
    if (cursor_ == static_cast<int>(actions_.size()))
        return false;
    ++cursor_;
    return true;
}
