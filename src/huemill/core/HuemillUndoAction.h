#pragma once
// One recorded change of the document. Undoing or redoing it calls the main
// window's change methods again, telling them not to record anything new.

class HuemillMainWindow;

class HuemillUndoAction {
public:
    explicit HuemillUndoAction(HuemillMainWindow* window);
    HuemillUndoAction(const HuemillUndoAction&) = delete;
    HuemillUndoAction& operator=(const HuemillUndoAction&) = delete;
    virtual ~HuemillUndoAction();

    // Both return whether the change was applied; the undo system moves its
    // position only on true. The base changes nothing and returns true.
    virtual bool undo();
    virtual bool redo();

    HuemillMainWindow* getWindow() const { return window_; }

protected:
    HuemillMainWindow* window_; // not owned
};
