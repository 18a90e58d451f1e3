#pragma once
// Picks one palette of the built-in palette database. A subset combo box
// narrows the list by name prefix; a table shows each palette's name beside a
// strip of its colours. Making a row current emits its palette at once, so
// the main window previews it; the image dialogs run the browser with a
// plain exec and read the choice with getPalette afterwards.
//
// It has no settings bar: its settings text is empty and nothing is stored.

#include "huemill/dialogs/PaletteDialog.h"

#include <QImage>

#include <vector>

class PaletteDB;
class QComboBox;
class QTableWidget;

class PaletteDBDialog : public PaletteDialog {
    Q_OBJECT

public:
    PaletteDBDialog(QWidget* parent, const PaletteDB* db);

    void recompute(bool force) override;
    /// Replaces `out` (colours and hints) with the current row's palette;
    /// leaves it alone when no row is current.
    void getPalette(Palette<unsigned int>& out) const;

    QString getSettingsName() const override { return QStringLiteral("palette_db"); }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>&) override { return true; }

    /// The strip of a palette: one column per entry, 16 pixels high, each
    /// in its entry's 8-bit colour, fully opaque.
    static QImage stripImage(const Palette<unsigned int>& palette);

    /// The palettes the table shows, row by row.
    const std::vector<Palette<unsigned int>>& shownPalettes() const { return shown_; }
    int currentRow() const { return currentRow_; }

    QComboBox* subsetCombo;
    QTableWidget* table;

public slots:
    /// Refills the table with the subset the combo box shows (the argument
    /// is not used) and makes the first row current.
    void setSetSelection(int index);
    void cellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

private:
    bool rowIsValid() const;

    int currentRow_ = 0;
    std::vector<Palette<unsigned int>> shown_;
    const PaletteDB* db_;
};
