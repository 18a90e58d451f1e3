#include "huemill/dialogs/PaletteRenderDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "utils/qt/colorwidgets/PaletteView.h"

PaletteRenderDialog::PaletteRenderDialog(QWidget* parent, const QString& title,
    QSqlDatabase* settingsDb, const Palette<unsigned int>& palette)
    : QDialog(parent), settingsDb_(settingsDb), palette_(palette)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This dialog is not built yet."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QImage PaletteRenderDialog::getImage() const
{
    PaletteView view(palette_, 16, 12, 12, 2, 2, 1, 1, 1, 1, QColor(Qt::white));
    return view.getImage() ? *view.getImage() : QImage();
}

bool PaletteRenderDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
