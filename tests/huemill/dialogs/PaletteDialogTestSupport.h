#pragma once
// What the palette dialog tests share: a clean settings store for the kinds
// under test, access to the settings bar's combo and buttons, and (from
// tests/support) the recorder of the palettes a dialog emits and the
// in-memory settings database.
#include "huemill/dialogs/PaletteDialog.h"
#include "support/MemorySettingsDb.h"
#include "support/PaletteRecorder.h"
#include "support/SettingsBar.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using hmtest::barCombo;
using hmtest::forgetLastSettings;
using hmtest::MemorySettingsDb;
using hmtest::PaletteRecorder;

inline void PrintTo(const RGBAColor<unsigned int>& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

inline QStringList barEntries(PaletteDialog* dialog)
{
    QStringList texts;
    QComboBox* combo = barCombo(dialog);
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

inline QPushButton* barButton(PaletteDialog* dialog, const QString& toolTip)
{
    for (QPushButton* button : dialog->settingsBar()->findChildren<QPushButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    ADD_FAILURE() << "no button " << toolTip.toStdString();
    return nullptr;
}

inline std::vector<DialogSettingsIO::KeyValue> pairs(
    std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<DialogSettingsIO::KeyValue> result;
    for (const auto& [key, value] : list)
        result.emplace_back(QString::fromUtf8(key), QString::fromUtf8(value));
    return result;
}

// The caption of a slider-and-spin-box control.
inline QString labelOf(QCombinedSliderSpin* control)
{
    return control->findChild<QLabel*>()->text();
}

// Whether the control's slider, spin box and caption are all enabled.
inline bool enabled(QCombinedSliderSpin* control)
{
    return control->findChild<QSlider*>()->isEnabled()
        && control->findChild<QSpinBox*>()->isEnabled()
        && control->findChild<QLabel*>()->isEnabled();
}
