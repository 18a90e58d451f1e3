#pragma once
// Generates a palette by interpolating between colour ticks on a bar. Each
// tick carries a position (0..256 on the bar), a colour, and the colour model
// and function of the stretch to the next tick. The user edits the ticks on
// the bar (click to select or insert, drag, right click to remove, double
// click to recolour) and in the "Entry" and "Interpolation (right)" editors.
// Settings kind "interpolation", nine built-in presets (a tenth entry applies
// nothing).
//
// The bars sit in a scroll area as wide as they are, up to the width of the
// screen: the ticks of a long palette's selection lie far beyond the bar's
// 256 steps, and the dialog still fits the screen.
//
// Unlike the other palette dialogs, the tick and size slots always rebuild
// and emit the palette, also while the bar applies a settings text;
// recompute only emits the palette last built.

#include <utility>
#include <vector>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/colorwidgets/ColorTicksBar.h"

class PaletteBar;
class QComboBox;
class QCombinedSliderSpin;
class QScrollArea;
class QSpinBox;
class QSqlDatabase;
class SelectColorButton;

class ColorInterpolationDialog : public PaletteDialog {
    Q_OBJECT

public:
    ColorInterpolationDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize);

    /// The (position, 0xRRGGBB) pairs become the ticks, in the given order,
    /// linear in RGB. Positions are taken as they are (not scaled to the bar).
    void setTicks(const std::vector<std::pair<int, int>>& ticks);
    /// The palette last built.
    void getPalette(Palette<unsigned int>& out) const { out = palette_; }

    /// Emits the palette last built (it is rebuilt by the tick and size
    /// slots only).
    void recompute(bool force) override;
    QString getSettingsName() const override { return QStringLiteral("interpolation"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    /// The index of the tick the editors work on; -1 when none was selected
    /// since settings replaced the ticks.
    int editedTick() const { return editedTick_; }

    QScrollArea* barArea = nullptr;
    PaletteBar* grayBar = nullptr;
    PaletteBar* previewBar = nullptr;
    ColorTicksBar* ticksBar = nullptr;
    QSpinBox* indexBox = nullptr;
    SelectColorButton* colorButton = nullptr;
    QComboBox* functionCombo = nullptr;
    QComboBox* colorSpaceCombo = nullptr;
    QCombinedSliderSpin* sizeControl = nullptr;

public slots:
    /// The size control's slot.
    void valueChanged(int value);
    void ticksChanged(const std::vector<ColorTicksBar::Tick>& t);
    void tickSelected(int index);
    void indexChanged(int index);
    void colorChanged(const QColor& color);
    void functionChanged(int function);
    void modeChanged(int model);

private:
    /// Rebuilds the preview strip and the palette from the ticks, marks the
    /// settings changed and emits the palette.
    void rebuild(const std::vector<ColorTicksBar::Tick>& ticks);
    void setEditorsEnabled(bool enabled);
    /// Sizes the bars' scroll area to the bars, within the screen's width,
    /// and lets the index editor reach the highest tick.
    void fitToBars();
    /// The edited tick's index in the bar's list, or -1 when there is none
    /// or it no longer names a tick.
    int editedIndex() const;
    /// Hands a changed copy of the ticks to the bar and marks the settings
    /// changed.
    void applyEdit(const std::vector<ColorTicksBar::Tick>& ticks);

    Palette<unsigned int> palette_;
    int maxPaletteSize_;
    int editedTick_ = -1;
};
