#include "huemill/img_manip/ImageQuantisizeDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "utils/image/HMImage.h"

ImageQuantisizeDialog::ImageQuantisizeDialog(QWidget* parent, const PaletteDB* db,
    QSqlDatabase* settingsDb, const HMImage* image, const Palette<unsigned int>& lastPalette,
    int maxPaletteSize)
    : QDialog(parent), db_(db), settingsDb_(settingsDb), lastPalette_(lastPalette),
      maxPaletteSize_(maxPaletteSize), result_(image ? new HMImage(*image) : nullptr)
{
    setWindowTitle(tr("Convert image"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ImageQuantisizeDialog::~ImageQuantisizeDialog() = default;

bool ImageQuantisizeDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
