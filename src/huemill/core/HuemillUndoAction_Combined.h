#pragma once
// Several changes made by one command (a sort changes the image and the
// palette), undone and redone as one step.

#include <cstddef>
#include <vector>

#include "huemill/core/HuemillUndoAction.h"

class HuemillUndoAction_Combined : public HuemillUndoAction {
public:
    explicit HuemillUndoAction_Combined(HuemillMainWindow* window);
    // Deletes the children, the last first.
    ~HuemillUndoAction_Combined() override;

    // Undoes every child, the last first; redoes them in the order they were
    // added. Every child runs even when one fails; true only when all succeed.
    bool undo() override;
    bool redo() override;

    // Appends a child and takes ownership of it.
    void add(HuemillUndoAction* child);

    std::size_t size() const { return children_.size(); }
    bool empty() const { return children_.empty(); }

private:
    std::vector<HuemillUndoAction*> children_;
};
