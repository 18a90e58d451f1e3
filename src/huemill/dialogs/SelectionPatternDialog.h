#pragma once
// Builds a selection of palette indices from a regular pattern (begin, end,
// runs taken and runs skipped) and emits it on every change, so the main
// window previews it in the palette view.

#include <QDialog>

#include <set>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QSpinBox;
class QSqlDatabase;

class SelectionPatternDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    SelectionPatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette, int maxPaletteSize);

    /// The selection that the current parameters describe. With "Full palette"
    /// the end is the palette's size, an index without an entry, which every
    /// user of a selection skips.
    std::set<int> getSelection() const;

    QString getSettingsName() const override { return QStringLiteral("selectionpattern"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QSpinBox* beginIndex;
    QCheckBox* fullPalette;
    QSpinBox* endIndex;
    QSpinBox* setNumber;
    QSpinBox* skipNumber;

signals:
    void selectionChanged(const std::set<int>& selection);

public slots:
    void reset();
    void setParam(int);

private:
    int paletteSize_;
    SettingsRows rows_;
};
