#pragma once
// Edits the four templates of a palette-as-text format (header, entry,
// divider, footer) and its text encoding, with a live preview of the palette
// written through them. The main window uses it for the text export (with the
// encoding choice) and for the palette view's clipboard format (without it).

#include <QDialog>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSqlDatabase;
class QTextStream;

class PaletteTextEncoderDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    PaletteTextEncoderDialog(QWidget* parent, const QString& title, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette, bool withEncoding);

    /// Writes the palette through the templates, the stream's codec set from
    /// the chosen encoding; entries from `limit` up are not written. The
    /// caller opens and closes the stream's device.
    void write(QTextStream* stream, int limit) const;
    void getTextFormat(QString& header, QString& entry, QString& divider, QString& footer) const;

    QString getSettingsName() const override { return QStringLiteral("palette_textencode"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    /// At most this many entries are previewed.
    static const int PREVIEW_LIMIT = 262140;

    QLineEdit* header;
    QLineEdit* entry;
    QLineEdit* divider;
    QLineEdit* footer;
    QComboBox* encoding;
    QGroupBox* encodingGroup;
    QPlainTextEdit* preview;

public slots:
    void textEdited(const QString&);
    void encodingChanged(int index);

private:
    void updatePreview();

    Palette<unsigned int> palette_;
};
