#pragma once
// Stand-in for the palette-to-text template dialog: its constructor and
// operations, an empty dialog with OK and Cancel that writes with the palette
// view's default templates in UTF-8. The dialog's own issue replaces it.

#include <QDialog>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class QSqlDatabase;
class QTextStream;

class PaletteTextEncoderDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    PaletteTextEncoderDialog(QWidget* parent, const QString& title, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette, bool withEncoding);

    /// Writes the palette through the chosen templates; entries from `limit`
    /// up are not written.
    void write(QTextStream* stream, int limit) const;
    void getTextFormat(QString& header, QString& entry, QString& divider, QString& footer) const;

    QString getSettingsName() const override { return QStringLiteral("palette_textencode"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

private:
    QSqlDatabase* settingsDb_;
    Palette<unsigned int> palette_;
    bool withEncoding_;
    QString header_;
    QString entry_ = QStringLiteral("#%R%G%B");
    QString divider_ = QStringLiteral(", ");
    QString footer_;
    QString encoding_ = QStringLiteral("UTF-8");
};
