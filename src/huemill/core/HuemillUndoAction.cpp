/*
 * Base action keeping the window pointer; its undo and redo only report success.
 */
#include "huemill/core/HuemillUndoAction.h"

HuemillUndoAction::HuemillUndoAction(HuemillMainWindow* window) : window_(window) { }

HuemillUndoAction::~HuemillUndoAction() = default;

bool HuemillUndoAction::undo() { return true; }

bool HuemillUndoAction::redo() { return true; }
