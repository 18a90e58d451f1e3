#include "huemill/img_manip/ImageConvertDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "utils/image/HMImage.h"

ImageConvertDialog::ImageConvertDialog(QWidget* parent, const PaletteDB* db,
    QSqlDatabase* settingsDb, const HMImage* image, const Palette<unsigned int>& lastPalette)
    : QDialog(parent), db_(db), settingsDb_(settingsDb), lastPalette_(lastPalette),
      result_(image ? new HMImage(*image) : nullptr)
{
    setWindowTitle(tr("Convert image"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ImageConvertDialog::~ImageConvertDialog() = default;

bool ImageConvertDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
