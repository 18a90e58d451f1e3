// Construction and layout of the window, the settings database, the selection
// modifiers and the zoom of the image display.
#include "huemill/HuemillMainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

#include "huemill/core/ImageLabel.h"
#include "huemill/propertybrowser/HMPropertyWidget.h"
#include "huemill/propertybrowser/QtTreePropertyBrowser.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initImageResources() { Q_INIT_RESOURCE(huemill_images); }

namespace {

constexpr int sidePanelWidth = 241;

} // namespace

HuemillMainWindow::HuemillMainWindow(PaletteDB* database)
    : QMainWindow(nullptr), paletteDB_(database)
{
    initImageResources();
    setWindowIcon(QIcon(QStringLiteral(":/res/images/huemill.ico")));

    myImageLabel_ = new ImageLabel;
    myImageLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    myImageLabel_->setBackgroundRole(QPalette::Base);
    myImageLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    myImageLabel_->setScaledContents(true);
    connect(myImageLabel_, &ImageLabel::zoomChanged, this, &HuemillMainWindow::zoomChanged);

    imageScrollArea_ = new QScrollArea;
    imageScrollArea_->setBackgroundRole(QPalette::Dark);
    imageScrollArea_->setWidget(myImageLabel_);

    paletteView_ = new PaletteView(
        Palette<unsigned int>::createGray256(), 16, 12, 12, 2, 2, 1, 1, 1, 1, QColor());
    paletteView_->setFixedWidth(222);
    connect(paletteView_, &PaletteView::paletteChanged, this,
        &HuemillMainWindow::paletteViewPaletteChange);
    connect(paletteView_, &PaletteView::selectionChanged, this,
        &HuemillMainWindow::paletteViewSelectionChange);

    paletteScrollArea_ = new QScrollArea;
    paletteScrollArea_->setBackgroundRole(QPalette::Window);
    paletteScrollArea_->setFrameShadow(QFrame::Plain);
    paletteScrollArea_->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    paletteScrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paletteScrollArea_->setWidget(paletteView_);
    paletteScrollArea_->setWidgetResizable(false);

    propertyWidget_ = new HMPropertyWidget(this, sidePanelWidth);

    auto* sideLayout = new QVBoxLayout;
    sideLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter | Qt::AlignVCenter);
    QMargins margins = sideLayout->contentsMargins();
    margins.setTop(0);
    margins.setBottom(0);
    sideLayout->setContentsMargins(margins);
    sideLayout->addWidget(paletteScrollArea_);
    sideLayout->addWidget(propertyWidget_->getBrowser());
    auto* sidePanel = new QWidget;
    sidePanel->setLayout(sideLayout);
    sidePanel->setMaximumWidth(margins.left() + margins.right() + sidePanelWidth);

    auto* centralLayout = new QHBoxLayout;
    centralLayout->addWidget(imageScrollArea_);
    centralLayout->addWidget(sidePanel);
    auto* central = new QWidget;
    central->setLayout(centralLayout);
    setCentralWidget(central);

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    resize(500, 400);
    readSettings();

    setImage(nullptr, QString(), false, true);
    setPalette(Palette<unsigned int>::createGray256(), 0, QString(), false, false, true);
    fixPaletteSize_ = fixSizeAct_->isChecked();
    setSettings(paletteView_->getSelection(), fixPaletteSize_, maximumPaletteSize_, true);
    setUnifiedTitleAndToolBarOnMac(true);
    updateActions();
    openSettingsDatabase();
    updateImageLabel();
}

HuemillMainWindow::~HuemillMainWindow()
{
    delete image_;
    image_ = nullptr;
    delete propertyWidget_;
    propertyWidget_ = nullptr;
    // The connection goes with the window, so that the next window of the
    // process opens its own cleanly.
    if (!connectionName_.isEmpty()) {
        database_.close();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

void HuemillMainWindow::warn(const QString& title, const QString& text)
{
    Prompts::current().warning(this, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void HuemillMainWindow::openSettingsDatabase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        warn(tr("Missing database driver"),
            tr("An SQLite driver was not found.\nSaving to the database will be not possible."));
        return;
    }
    // The documents folder often does not exist on Linux; without it every
    // start would report a database error and named settings would never
    // be kept.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    connectionName_ = database_.connectionName();
    database_.setDatabaseName(folder + QStringLiteral("/huemill.db"));
    if (!database_.open()) {
        warn(tr("Database error"),
            tr("Could not open database.\nSaving to the database will be not possible."));
        return;
    }
    QSqlQuery query(database_);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `settings` (dialog text, version "
                                   "text, name text, vals text)"))) {
        warn(tr("Database error"),
            tr("Could not write to database.\nSaving to the database will be not "
               "possible.\nError:\n%1")
                .arg(query.lastError().text()));
    }
}

QPrinter& HuemillMainWindow::printer()
{
    // Made on first use: a printer loads the print plugin and asks the
    // printing system for its printers, which costs start-up time.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    return *printer_;
}

// ---- selection modifiers ----

void HuemillMainWindow::sendSelectionModes()
{
    paletteView_->setSelectionModes(shiftPressed_, controlPressed_);
}

void HuemillMainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        shiftPressed_ = true;
    else if (event->key() == Qt::Key_Control)
        controlPressed_ = true;
    sendSelectionModes();
}

void HuemillMainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        shiftPressed_ = false;
    else if (event->key() == Qt::Key_Control)
        controlPressed_ = false;
    sendSelectionModes();
}

void HuemillMainWindow::changeEvent(QEvent* event)
{
    // A modifier released while another window (a dialog) is active never
    // reaches this one; forget both when the window loses activation, or
    // clicks would keep selecting ranges or toggling.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        shiftPressed_ = false;
        controlPressed_ = false;
        sendSelectionModes();
    }
    QMainWindow::changeEvent(event);
}

// ---- zoom ----

void HuemillMainWindow::zoomIn()
{
    scaleImage(zoomInFactor);
    recordMacroAction(QStringLiteral("zoom_in"), QString(), QString());
}

void HuemillMainWindow::zoomOut()
{
    scaleImage(zoomOutFactor);
    recordMacroAction(QStringLiteral("zoom_out"), QString(), QString());
}

void HuemillMainWindow::normalSize()
{
    myImageLabel_->adjustSize();
    scale_ = 1.0;
    updateActions();
    recordMacroAction(QStringLiteral("zoom_reset"), QString(), QString());
}

void HuemillMainWindow::zoomChanged(double val)
{
    if (val == 0.0)
        return;
    // Part of a notch (fine wheels and touchpads) zooms by the same fraction
    // of a notch's step, in the direction of the turn.
    if (std::fabs(val) < 1.0) {
        scaleImage(std::pow(1.2, val));
        return;
    }
    const double f = val * 1.2;
    scaleImage(f > 0 ? f : -1.0 / f);
}

void HuemillMainWindow::scaleImage(double factor)
{
    const QPixmap pixmap = myImageLabel_->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return;
    const double newScale = std::clamp(factor * scale_, minimumScale, maximumScale);
    if (newScale == scale_)
        return;
    // The budget bounds growth only: a huge image shown beyond it can always
    // be made smaller.
    if (newScale > scale_ && !withinPixelBudget(pixmap.width(), pixmap.height(), newScale))
        return;
    try {
        myImageLabel_->resize(static_cast<int>(std::lround(pixmap.width() * newScale)),
            static_cast<int>(std::lround(pixmap.height() * newScale)));
        adjustScrollBar(imageScrollArea_->horizontalScrollBar(), factor);
        adjustScrollBar(imageScrollArea_->verticalScrollBar(), factor);
    } catch (const std::bad_alloc&) {
        return;
    }
    scale_ = newScale;
    updateActions();
}

void HuemillMainWindow::adjustScrollBar(QScrollBar* bar, double factor)
{
    bar->setValue(static_cast<int>(bar->value() * factor + bar->pageStep() * (factor - 1.0) * 0.5));
}

void HuemillMainWindow::updateImageLabel()
{
    if (image_ && image_->getQImage())
        myImageLabel_->setPixmap(QPixmap::fromImage(*image_->getQImage()));
    else
        myImageLabel_->setPixmap(QPixmap());
}
