#pragma once
// Builds a new, usually much longer palette from the current one by laying
// its entries out in a pattern: interlaced with divider entries, in
// dithering-like transition steps, as growing runs, or as bumped blocks.
// Settings kind "pattern_generation", eleven built-in presets.

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class ColorPushButton;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QSqlDatabase;

class PatternDialog : public PaletteDialog {
    Q_OBJECT

public:
    /// fillColor: the first divider colour; fixedSize: the result keeps the
    /// source's number of entries.
    PatternDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const RGBAColor<unsigned int>& fillColor, bool fixedSize, int maxPaletteSize);

    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("pattern_generation"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    const RGBAColor<unsigned int>& dividerColor() const { return divider_; }

    QComboBox* pattern = nullptr;
    QSpinBox* width = nullptr;
    ColorPushButton* colorButton = nullptr;
    QSpinBox* dividerSize = nullptr;
    QCheckBox* mirror = nullptr;

public slots:
    /// The value slot of every control: enables the controls the pattern
    /// uses, recomputes and marks the settings changed.
    void valueChanged(int value);
    /// Runs the colour dialog on the divider colour.
    void setColor();
    /// The colour dialog's live choice: previews it without marking the
    /// settings changed.
    void currentColorChanged(const QColor& color);

private:
    QColor dividerQColor() const;

    Palette<unsigned int> source_;
    RGBAColor<unsigned int> divider_;
    bool fixedSize_;
    int maxPaletteSize_;
    SettingsRows rows_;
};
