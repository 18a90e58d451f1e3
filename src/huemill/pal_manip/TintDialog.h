#pragma once
// Blends the current palette's entries (or the selected ones) toward one tint
// colour with one opacity. Settings kind "tint", four built-in presets.

#include <set>

#include <QColor>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class ColorPushButton;
class QCombinedSliderSpin;
class QSqlDatabase;

class TintDialog : public PaletteDialog {
    Q_OBJECT

public:
    TintDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const std::set<int>& selection);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("tint"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    const QColor& tintColor() const { return color_; }

    ColorPushButton* colorButton = nullptr;
    QCombinedSliderSpin* opacity = nullptr;

public slots:
    /// The value slot of the opacity control and of "Selected only".
    void valueChanged(int value);
    /// Runs the colour dialog on the tint colour.
    void setColor();
    /// The colour dialog's live choice: previews it without marking the
    /// settings changed.
    void currentColorChanged(const QColor& col);

private:
    QColor color_;
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
