#pragma once
// What the settings panels of the image convert and quantise dialogs share:
// the palette-source combo box, the database row (browse button and palette
// name) and the file row (open button and file name), and the three slots
// that feed those rows.
//
// Each slot that changes what the palette is built from ends in the panel's
// setPaletteMethod with the current source, which the dialog turns into a
// new preview.
//
// Return in a field of the panel ends the edit there (one preview) and goes
// no further: the dialog's default button would otherwise accept a result
// the user has not seen.

#include <QString>
#include <QWidget>

#include <initializer_list>

#include "utils/palette/Palette.h"

class PaletteDB;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextStream;

class ImagePaletteSettingsWidget : public QWidget {
    Q_OBJECT

public:
    /// The filters of the palette file dialog, the first preselected unless
    /// the settings store names another.
    static QStringList paletteFileFilters();

    QGroupBox* paletteGroup = nullptr;
    QComboBox* paletteCombo = nullptr;
    QWidget* dbRow = nullptr;
    QPushButton* dbButton = nullptr;
    QLineEdit* dbEdit = nullptr;
    QWidget* fileRow = nullptr;
    QPushButton* fileButton = nullptr;
    QLineEdit* fileEdit = nullptr;

public slots:
    /// Shows the row of a palette source and announces the source.
    virtual void setPaletteMethod(int value) = 0;
    /// Runs the database browser; an accepted choice fills the name field.
    void browseDB();
    /// Asks for a palette file; a chosen file fills the file field.
    void chooseFile();
    /// A line edit was left: a new preview when its text differs from the
    /// one the current preview was built from.
    void setTextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Return and Enter in the field end its edit and stop there.
    void keepReturnIn(QWidget* field);
    /// Shows the one row of the source (none when null) and hides the
    /// others. A row that stays as it was is not touched: hiding the row that
    /// holds the focus would move the focus, and the field left would end its
    /// edit a second time.
    static void showOnly(std::initializer_list<QWidget*> rows, const QWidget* shown);

    ImagePaletteSettingsWidget(
        QWidget* parent, const PaletteDB* db, const Palette<unsigned int>& lastPalette);

    /// Builds the combo box and the two button rows (hidden), connected to
    /// the slots above.
    void createPaletteWidgets(const QStringList& sources);
    /// The "Destination palette" group of the given height holding the
    /// combo box and the rows, in that order.
    void createPaletteGroup(int height, std::initializer_list<QWidget*> rows);
    /// Remembers the texts a worker is built from.
    void noteBuiltTexts();

    /// The combo positions of the sources both panels offer; the database
    /// and file positions differ between the panels.
    enum SharedSource { GRAY, EXTENDED_GRAY, LAST };
    /// Hands a worker the source at the combo's current position when it is
    /// one both panels offer (grey, extended grey, the last palette, the
    /// database or file palette named in the rows); false otherwise.
    template <class Worker>
    bool setSharedSource(Worker& worker, int dbSource, int fileSource) const;

    /// The palette source, database name and file name as the settings keep
    /// them.
    struct PaletteChoice {
        int source;
        QString dbName;
        QString fileName;
    };
    PaletteChoice currentPaletteChoice() const;
    /// The "palette", "db_palette" and "file_palette" lines.
    void writePaletteChoice(QTextStream& out) const;
    /// Reads the value of one of those keys into the choice (ok false when
    /// the source does not parse); any other key is passed over.
    static void readPaletteChoice(
        const QString& key, const QString& value, PaletteChoice& choice, bool& ok);
    /// Sets the combo box (which announces the source) and both names.
    void applyPaletteChoice(const PaletteChoice& choice);

    const PaletteDB* db_;
    Palette<unsigned int> lastPalette_;

private:
    QWidget* createButtonRow(
        const QString& icon, const QString& name, QPushButton*& button, QLineEdit*& edit);

    bool built_ = false;
    bool applyingText_ = false;
    QString builtDbText_;
    QString builtFileText_;
};

template <class Worker>
bool ImagePaletteSettingsWidget::setSharedSource(Worker& worker, int dbSource, int fileSource) const
{
    const PaletteChoice choice = currentPaletteChoice();
    const int source = choice.source;
    if (source == GRAY)
        worker.setPaletteGrayscale();
    else if (source == EXTENDED_GRAY)
        worker.setPaletteExtendedGrayscale();
    else if (source == LAST)
        worker.setPaletteCurrent(lastPalette_);
    else if (source == dbSource)
        worker.setPaletteFromDB(choice.dbName);
    else if (source == fileSource)
        worker.setPaletteFromFile(choice.fileName);
    else
        return false;
    return true;
}
