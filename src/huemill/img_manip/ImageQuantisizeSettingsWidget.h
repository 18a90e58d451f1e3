#pragma once
// The settings panel of the image quantise dialog: the palette source (grey,
// extended grey, the last palette, a quantised palette with its method and
// size, a database palette, a palette file, the image's own colours, or
// black and white), the dithering and the destination format.

#include "huemill/img_manip/ImagePaletteSettingsWidget.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/SettingsText.h"

#include <vector>

class ImageQuantisizer;
class QGroupBox;
class QSpinBox;

class ImageQuantisizeSettingsWidget : public ImagePaletteSettingsWidget {
    Q_OBJECT

public:
    using KeyValue = SettingsText::KeyValue;

    ImageQuantisizeSettingsWidget(QWidget* parent, const PaletteDB* db,
        const Palette<unsigned int>& lastPalette, int maxPaletteSize);

    /// A new worker set up from the panel; the caller owns it.
    ImageQuantisizer* createQuantisizer();

    /// "format", "palette", "db_palette", "file_palette", "dither"; the
    /// method and the palette size are not kept.
    virtual QString getSettings() const;
    /// Refuses the whole list at the first integer that does not parse;
    /// otherwise sets the format, the source, both names and the dithering
    /// and emits nothing itself (the combo boxes announce their changes).
    virtual bool setSettings(const std::vector<KeyValue>& settings);

    QWidget* bwRow = nullptr;
    QWidget* methodRow = nullptr;
    QComboBox* methodCombo = nullptr;
    QSpinBox* sizeSpin = nullptr;
    QGroupBox* ditherGroup = nullptr;
    QComboBox* ditherCombo = nullptr;
    QGroupBox* formatGroup = nullptr;
    QComboBox* formatCombo = nullptr;

signals:
    void formatChanged(HMImage::ImageMode f);
    void paletteMethodChanged(int v);
    void ditherMethodChanged(int v);
    void quantisizeMethodChanged(int v);
    void valueChanged(int v);

public slots:
    void setMode(int value);
    void setPaletteMethod(int value) override;
    void setDitherMethod(int value);
    void setQuantisizeMethod(int value);
    void setValueChanged(int value);

private:
    int maxPaletteSize_;
};
