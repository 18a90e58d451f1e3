#include "huemill/dialogs/HuemillAboutDialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "huemill/AppInfo.h"

HuemillAboutDialog::HuemillAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Huemill"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setPixmap(QIcon(QStringLiteral(":/res/images/huemill.ico")).pixmap(48, 48));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(logo);
    auto* text = new QLabel(this);
    text->setMargin(16);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setOpenExternalLinks(true);
    text->setText(
        tr("<p align=\"center\"><span style=\"font-size:18px\"><b>Huemill v%1</b></span><br>"
           "Huemill</p>"
           "<p>A tool for generating,<br>converting,<br>manipulating,<br>and applying "
           "palettes.</p>"
           "<p><a href=\"https://%2/\">%2</a><br>Written by the Huemill developers.</p>"
           "<p>Built using Qt.</p>")
            .arg(QString::fromLatin1(AppInfo::version),
                QString::fromLatin1(AppInfo::organizationDomain)));
    row->addWidget(text);
    row->addStretch();
    layout->addLayout(row);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    layout->addWidget(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
