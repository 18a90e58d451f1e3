#pragma once
// The base of the dialogs that compute a new palette for the main window.
//
// A palette dialog reads its controls (and, for most, a copy of the current
// palette), computes a palette and emits it through paletteChanged on every
// change, so that the window shows a live preview. The window's runner
// connects paletteChanged, calls recompute(false) once, runs the dialog and,
// on OK, records the last emitted palette as one undoable change and stores
// the dialog's settings; on Cancel it puts its own copy back.
//
// The protocol every palette dialog with a settings bar follows:
//   - construction: the base constructor, the copies of the inputs, the
//     title, beginLayout() (bar and separator line), the controls connected
//     to value slots, createSelectedOnlyBox() where the dialog offers it,
//     addButtonBox(), the sizing, and last restoreLast();
//   - a value slot calls recompute(false), then settingsChanged();
//   - recompute(force) returns at once when force is false while the bar
//     applies a settings text (loading); otherwise it emits exactly one
//     palette;
//   - setSettings refuses the whole text (false, nothing changed, nothing
//     emitted) when a value does not parse, and otherwise ends with
//     recompute(true), so that a settings text emits one palette in all.

#include <QDialog>
#include <QString>

#include <functional>
#include <set>
#include <vector>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class ColorPushButton;
class QCheckBox;
class QColor;
class SettingsRows;
class QDialogButtonBox;
class QSqlDatabase;
class QVBoxLayout;

class PaletteDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    /// A dialog without a selection.
    explicit PaletteDialog(QWidget* parent);
    /// A dialog that offers "Selected only" on a copy of the window's
    /// selection.
    PaletteDialog(QWidget* parent, const std::set<int>& selection);

    /// Whether the previews recolour the image (every dialog but the sorting).
    virtual bool appliesToImage() const { return true; }
    /// Builds the resulting palette and emits it once; with force false it
    /// does nothing while the bar applies a settings text.
    virtual void recompute(bool force) = 0;

    /// The copy of the selection taken at construction.
    const std::set<int>& selection() const { return selection_; }
    /// The "Selected only" box; null in the dialogs that do not offer it.
    QCheckBox* selectedOnlyBox() const { return selectedOnly_; }
    /// The settings bar; null in a dialog without one.
    DialogSettingsIO* settingsBar() const { return settingsIO_; }

signals:
    void paletteChanged(const Palette<unsigned int>& palette);

protected:
    /// Registers the built-in presets and the colour-button icon of the
    /// dialogs (once); they live in this static library, and referencing
    /// their initialisers keeps the linker from dropping them.
    static void initDialogResources();
    /// The dialog's vertical layout with the settings bar (given the
    /// database and the built-in presets) and the separator line under it.
    /// Presets without a name are listed as "Predefined #N".
    QVBoxLayout* beginLayout(
        QSqlDatabase* settingsDb, int presetCount, const std::vector<QString>& presetNames = {});
    /// Creates the unchecked "Selected only" box, enabled only when the
    /// selection is not empty, and keeps it; the caller places and connects
    /// it.
    QCheckBox* createSelectedOnlyBox();
    /// createSelectedOnlyBox(), added to the layout with a 10-pixel space
    /// under it.
    QCheckBox* addSelectedOnlyBox(QVBoxLayout* layout);
    /// True when "Selected only" exists, is checked and the selection is not
    /// empty.
    bool selectedOnlyApplies() const;
    /// The indices a computation should change: the selection when "Selected
    /// only" applies, else the empty set (every entry).
    std::set<int> changedEntries() const;
    /// The centred OK and Cancel buttons, added to the layout.
    QDialogButtonBox* addButtonBox(QVBoxLayout* layout);
    /// A fixed size: the given width and the height the layout asks for.
    void fixSizeToLayout(QVBoxLayout* layout, int width);
    /// A value slot's step: recompute(false), then settingsChanged().
    void applyValueChange();
    /// setSettings of a dialog whose settings are all rows: refuses the
    /// whole text when the rows refuse it, else ends with recompute(true).
    bool readRowsAndRecompute(const SettingsRows& rows, const std::vector<KeyValue>& settings);
    /// A colour button's click: the live colour dialog on *colour, which
    /// hands every colour pointed at to `live`; a chosen colour marks the
    /// settings changed, a cancelled one leaves *colour as it was. Then the
    /// button shows *colour and a preview follows.
    void chooseButtonColor(
        QColor* color, ColorPushButton* button, const std::function<void(const QColor&)>& live);
    /// A colour pointed at in the colour dialog: kept in *colour, shown on
    /// the button and previewed.
    void previewButtonColor(QColor* color, ColorPushButton* button, const QColor& pointed);

private:
    QCheckBox* selectedOnly_ = nullptr;
    std::set<int> selection_;
};
