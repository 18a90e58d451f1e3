/*
 * Lays out the about box: a logo from the compiled resources beside a rich-text label with the
 * version and a link built from the organisation domain, then a sunken horizontal rule and a
 * centred OK button. The fixed-size constraint on the layout makes the dialog exactly as large as
 * its contents ask, so it cannot be resized.
 */
#include "huemill/dialogs/HuemillAboutDialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "huemill/core/AppInfo.h"

HuemillAboutDialog::HuemillAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Huemill"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* logo = new QLabel(this);
    // The logo is read from the compiled resources, so they must already be registered
    // (Startup::registerResources); a missing resource gives a null pixmap and an empty label.
    logo->setPixmap(QPixmap(QStringLiteral(":/res/images/huemill2_logo.png")));
    row->addWidget(logo);
    text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setMargin(16);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Links open in the system's browser (QDesktopServices), by mouse or by
    // Tab and Return.
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    text->setOpenExternalLinks(true);
    const QString site
        = QStringLiteral("https://%1/").arg(QLatin1String(AppInfo::organizationDomain));
    // The two-argument arg fills %1 with the version and both occurrences of %2 with the site in a
    // single pass.
    text->setText(tr("<p align=\"center\"><span style=\"font-size:18px\"><b>Huemill v%1</b></span>"
                     "<br>Huemill</p>"
                     "<p>A tool for generating,<br>converting,<br>manipulating,<br>and applying "
                     "palettes.</p>"
                     "<p><a href=\"%2\">%2</a><br>Written by the Huemill developers.</p>"
                     "<p>Built using Qt.</p>")
                      .arg(QLatin1String(AppInfo::version), site));
    row->addWidget(text);
    row->addStretch();
    layout->addLayout(row);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    layout->addWidget(line);
    // There is only an OK button, connected to accept; Escape still closes the dialog through
    // QDialog's reject.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
