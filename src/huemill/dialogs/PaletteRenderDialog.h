#pragma once
// Stand-in for the palette render dialog: its constructor and operations, an
// empty dialog with OK and Cancel that renders the palette as the main
// window's grid does. The dialog's own issue replaces it.

#include <QDialog>
#include <QImage>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class QSqlDatabase;

class PaletteRenderDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    PaletteRenderDialog(QWidget* parent, const QString& title, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette);

    /// The rendered palette.
    QImage getImage() const;

    QString getSettingsName() const override { return QStringLiteral("palette_render"); }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

private:
    QSqlDatabase* settingsDb_;
    Palette<unsigned int> palette_;
};
