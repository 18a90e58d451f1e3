#include "huemill/dialogs/PaletteTextEncoderDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "utils/qt/colorwidgets/PaletteTextFormat.h"

PaletteTextEncoderDialog::PaletteTextEncoderDialog(QWidget* parent, const QString& title,
    QSqlDatabase* settingsDb, const Palette<unsigned int>& palette, bool withEncoding)
    : QDialog(parent), settingsDb_(settingsDb), palette_(palette), withEncoding_(withEncoding)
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

void PaletteTextEncoderDialog::write(QTextStream* stream, int limit) const
{
    PaletteTextFormat format(encoding_, header_, entry_, divider_, footer_);
    format.write(palette_, {}, stream, static_cast<unsigned int>(std::max(limit, 0)));
}

void PaletteTextEncoderDialog::getTextFormat(
    QString& header, QString& entry, QString& divider, QString& footer) const
{
    header = header_;
    entry = entry_;
    divider = divider_;
    footer = footer_;
}

QString PaletteTextEncoderDialog::getSettings() const
{
    return QStringLiteral("header:") + header_ + QStringLiteral("\nentry:") + entry_
        + QStringLiteral("\ndivider:") + divider_ + QStringLiteral("\nbottom:") + footer_
        + QStringLiteral("\nencoding:") + encoding_ + QStringLiteral("\n");
}

bool PaletteTextEncoderDialog::setSettings(const std::vector<KeyValue>& settings)
{
    (void)settings;
    return true;
}
