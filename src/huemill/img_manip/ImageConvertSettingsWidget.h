#pragma once
// The settings panel of the image convert dialog: the palette source (grey,
// extended grey, the last palette, a database palette or a palette file)
// and the destination mode (indexed or continuous, with interpolation).

#include "huemill/img_manip/ImagePaletteSettingsWidget.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/SettingsText.h"

#include <vector>

class ImageConverter;
class QCheckBox;
class QGroupBox;

class ImageConvertSettingsWidget : public ImagePaletteSettingsWidget {
    Q_OBJECT

public:
    using KeyValue = SettingsText::KeyValue;

    ImageConvertSettingsWidget(
        QWidget* parent, const PaletteDB* db, const Palette<unsigned int>& lastPalette);

    /// A new worker set up from the panel; the caller owns it.
    ImageConverter* createConverter();

    /// "mode", "interpolate", "palette", "db_palette", "file_palette".
    virtual QString getSettings() const;
    /// Refuses the whole list (false, nothing changed) at the first integer
    /// that does not parse; an index outside a combo's list leaves it
    /// without a current entry.
    virtual bool setSettings(const std::vector<KeyValue>& settings);

    QWidget* blankRow = nullptr;
    QGroupBox* modeGroup = nullptr;
    QComboBox* modeCombo = nullptr;
    QCheckBox* interpolateBox = nullptr;

signals:
    void modeChanged(HMImage::ImageMode f);
    void paletteMethodChanged(int v);

public slots:
    /// Reads the mode combo (the argument is not used): the check box is
    /// enabled for "Continuous" only, and the mode is announced.
    void setMode(int value);
    void setPaletteMethod(int value) override;

private:
    void showRowOf(int source);
};
