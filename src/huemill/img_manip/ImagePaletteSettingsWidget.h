#pragma once
// What the settings panels of the image convert and quantise dialogs share:
// the palette-source combo box, the database row (browse button and palette
// name) and the file row (open button and file name), and the three slots
// that feed those rows.
//
// Each slot that changes what the palette is built from ends in the panel's
// setPaletteMethod with the current source, which the dialog turns into a
// new preview.

#include <QString>
#include <QWidget>

#include "utils/palette/Palette.h"

class PaletteDB;
class QComboBox;
class QLineEdit;
class QPushButton;

class ImagePaletteSettingsWidget : public QWidget {
    Q_OBJECT

public:
    /// The filters of the palette file dialog, the first preselected unless
    /// the settings store names another.
    static QStringList paletteFileFilters();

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
    ImagePaletteSettingsWidget(
        QWidget* parent, const PaletteDB* db, const Palette<unsigned int>& lastPalette);

    /// Builds the combo box and the two button rows (hidden), connected to
    /// the slots above.
    void createPaletteWidgets(const QStringList& sources);
    /// Remembers the texts a worker is built from.
    void noteBuiltTexts();

    const PaletteDB* db_;
    Palette<unsigned int> lastPalette_;

private:
    QWidget* createButtonRow(
        const QString& icon, const QString& name, QPushButton*& button, QLineEdit*& edit);

    bool built_ = false;
    QString builtDbText_;
    QString builtFileText_;
};
