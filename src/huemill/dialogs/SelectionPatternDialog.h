#pragma once
// Stand-in for the selection pattern dialog: its constructor, signal and
// operations, an empty dialog with OK and Cancel whose pattern selects
// nothing. The dialog's own issue replaces it.

#include <QDialog>

#include <set>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class QSqlDatabase;

class SelectionPatternDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    SelectionPatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette, int maxPaletteSize);

    /// The selection that the current parameters describe.
    std::set<int> getSelection() const { return std::set<int>(); }

    QString getSettingsName() const override { return QStringLiteral("selectionpattern"); }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

signals:
    void selectionChanged(const std::set<int>& selection);

private:
    QSqlDatabase* settingsDb_;
    Palette<unsigned int> palette_;
    int maxPaletteSize_;
};
