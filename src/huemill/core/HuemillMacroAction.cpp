/*
 * Holds the given window pointer and texts; the window is not deleted with the action.
 */
#include "huemill/core/HuemillMacroAction.h"

HuemillMacroAction::HuemillMacroAction(
    HuemillMainWindow* window, const QString& name, const QString& parameters, const QString& extra)
    : window_(window), name_(name), parameters_(parameters), extra_(extra)
{ }

HuemillMacroAction::~HuemillMacroAction() = default;
