/*
 * Holds the undo actions that one command recorded and replays them as a single step. Undo walks
 * them newest first, so each one sees the state its own redo left behind; redo walks them oldest
 * first. The destructor deletes them all.
 */
#include "huemill/core/HuemillUndoAction_Combined.h"

HuemillUndoAction_Combined::HuemillUndoAction_Combined(HuemillMainWindow* window)
    : HuemillUndoAction(window)
{ }

HuemillUndoAction_Combined::~HuemillUndoAction_Combined()
{
    while (!children_.empty()) {
        delete children_.back();
        children_.pop_back();
    }
}

bool HuemillUndoAction_Combined::undo()
{
    bool all = true;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (!(*it)->undo())
            all = false;
    }
    return all;
}

bool HuemillUndoAction_Combined::redo()
{
    bool all = true;
    for (HuemillUndoAction* child : children_) {
        if (!child->redo())
            all = false;
    }
    return all;
}

void HuemillUndoAction_Combined::add(HuemillUndoAction* child) { children_.push_back(child); }
