/*
 * Gives a generator dialog that shows only a label and OK/Cancel. generate always returns a 256 by
 * 256 indexed diagonal ramp through the stored palette, whatever the settings.
 */
#include "huemill/img_gen/GenImageStandIn.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

GenImageStandIn::GenImageStandIn(QWidget* parent, const QString& title, const QString& settingsName,
    const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, title), palette_(palette), settingsDb_(settingsDb),
      settingsName_(settingsName)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This generator is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

HMImage* GenImageStandIn::generate()
{
    const int size = 256;
    auto* pixels = new unsigned char[size * size];
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] = static_cast<unsigned char>((x + y) / 2);
    return new HMImage(size, size, HMImage::MODE_INDEXED_8BIT, pixels, palette_);
}

bool GenImageStandIn::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    // Every settings list is accepted without changing anything, so restoring a preset here always
    // succeeds.
    return true;
}
