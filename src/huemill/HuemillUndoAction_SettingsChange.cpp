/*
 * Undo and redo of a settings change hand the stored selection, fixed-size flag and maximum size
 * to the main window's setSettings. Both always report success.
 */
#include "huemill/HuemillUndoAction_SettingsChange.h"

#include "huemill/HuemillMainWindow.h"

HuemillUndoAction_SettingsChange::HuemillUndoAction_SettingsChange(HuemillMainWindow* window,
    const std::set<int>& oldSelection, bool oldFixedSize, int oldMaximumSize,
    const std::set<int>& newSelection, bool newFixedSize, int newMaximumSize)
    : HuemillUndoAction(window), oldSelection_(oldSelection), oldFixedSize_(oldFixedSize),
      oldMaximumSize_(oldMaximumSize), newSelection_(newSelection), newFixedSize_(newFixedSize),
      newMaximumSize_(newMaximumSize)
{ }

bool HuemillUndoAction_SettingsChange::undo()
{
    // The selections are held by value, so later edits of the window's selection cannot alter what
    // undo restores.
    window_->setSettings(oldSelection_, oldFixedSize_, oldMaximumSize_, true);
    return true;
}

bool HuemillUndoAction_SettingsChange::redo()
{
    window_->setSettings(newSelection_, newFixedSize_, newMaximumSize_, true);
    return true;
}
