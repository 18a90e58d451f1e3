#pragma once
// What dialog tests need of the settings bar (DialogSettingsIO): its preset
// list, and a settings store without the last settings of the dialogs under
// test.

#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QComboBox>
#include <QLatin1String>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace hmtest {

// The preset list of the dialog's settings bar; null (after failing the
// test) when the dialog has no bar.
inline QComboBox* barCombo(QWidget* dialog)
{
    auto* bar = dialog->findChild<DialogSettingsIO*>();
    if (!bar) {
        ADD_FAILURE() << "no settings bar in " << dialog->metaObject()->className();
        return nullptr;
    }
    return bar->findChild<QComboBox*>();
}

inline QComboBox* barCombo(QWidget& dialog) { return barCombo(&dialog); }

// Removes the last settings (values, version and preset) that the settings
// bar stored for the dialogs of the given kinds.
inline void forgetLastSettings(const QStringList& kinds)
{
    QSettings settings;
    for (const QString& kind : kinds) {
        for (const char* suffix : {"_settings", "_version", "_preset"})
            settings.remove("dialog_" + kind + QLatin1String(suffix));
    }
}

} // namespace hmtest
