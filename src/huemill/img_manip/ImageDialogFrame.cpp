/*
 * Provides the common body of the image dialogs: a settings bar, a panel column, source and result
 * palette strips, side-by-side source and preview images, and centered buttons. A subclass creates
 * its panel, calls buildFrame once, and supplies applyPanelSettings and runWorker. Panel changes
 * call rebuild, which defers while settings load or the frame is built. updatePreview runs the
 * worker, keeps the last good result in result_ and reports errors.
 */
#include "huemill/img_manip/ImageDialogFrame.h"

#include "huemill/dialogs/DialogButtons.h"
#include "huemill/core/ImageLabel.h"
#include "utils/qt/colorwidgets/PaletteBar.h"
#include "utils/qt/widgets/Prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <new>

namespace {

// The wait cursor for as long as a conversion runs.
class WaitCursor {
public:
    // Because it is tied to scope, the override cursor is restored on every exit, including a
    // return or an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Keeps two scroll bars in step both ways without looping, since setValue emits valueChanged only
// when the value changes.
void linkScrollBars(QScrollBar* a, QScrollBar* b)
{
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

} // namespace

ImageDialogFrame::ImageDialogFrame(QWidget* parent, const PaletteDB* db, const HMImage* image)
    : QDialog(parent), source_(image), db_(db)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Convert image"));
}

ImageDialogFrame::~ImageDialogFrame() = default;

QPushButton* ImageDialogFrame::okButton() const
{
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

// Palettes longer than MAX_STRIP_ENTRIES are cut to their first MAX_STRIP_ENTRIES colors for
// display; hints are kept and the argument is unchanged.
Palette<unsigned int> ImageDialogFrame::stripPalette(const Palette<unsigned int>& palette)
{
    if (palette.colors.size() <= std::size_t(MAX_STRIP_ENTRIES))
        return palette;
    Palette<unsigned int> head;
    head.colors.assign(palette.colors.begin(), palette.colors.begin() + MAX_STRIP_ENTRIES);
    head.hints = palette.hints;
    return head;
}

QScrollArea* ImageDialogFrame::createStripArea(PaletteBar*& strip)
{
    // Every strip starts from resultPalette_; buildFrame later gives the source strip its own
    // palette.
    strip = new PaletteBar(resultPalette_, 16, 256, 2, 0, 0);
    auto* area = new QScrollArea(this);
    area->setBackgroundRole(QPalette::Window);
    area->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(32);
    area->setWidget(strip);
    return area;
}

QScrollArea* ImageDialogFrame::createImageArea(ImageLabel*& view)
{
    view = new ImageLabel();
    view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    view->setBackgroundRole(QPalette::Base);
    // The label ignores layout size hints and scales its pixmap; adjustSize after each setPixmap
    // sizes it so the scroll area can scroll it.
    view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    view->setScaledContents(true);
    auto* area = new QScrollArea(this);
    area->setBackgroundRole(QPalette::Dark);
    area->setWidget(view);
    return area;
}

void ImageDialogFrame::buildFrame(QWidget* panel, QSqlDatabase* settingsDb, int presetCount)
{
    auto* layout = new QVBoxLayout(this);
    settingsIO_ = new DialogSettingsIO(this, settingsDb, presetCount);
    settingsIO_->setObjectName(QStringLiteral("settingsBar"));
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));

    auto* columns = new QHBoxLayout();
    columns->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(columns);

    leftColumn = new QWidget(this);
    leftColumn->setObjectName(QStringLiteral("leftColumn"));
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    // The panel is moved into the fixed 200-pixel column, whatever parent it was created with.
    panel->setParent(leftColumn);
    left->addWidget(panel);
    left->addStretch();
    leftColumn->setMinimumWidth(200);
    leftColumn->setMaximumWidth(200);
    columns->addWidget(leftColumn, 0);

    auto* right = new QVBoxLayout();
    columns->addLayout(right, 1);
    auto* sourceLabel = new QLabel(tr("Original colors"), this);
    sourceLabel->setObjectName(QStringLiteral("sourceLabel"));
    right->addWidget(sourceLabel);
    sourceStripArea = createStripArea(sourceStrip);
    sourceStripArea->setObjectName(QStringLiteral("sourceStripArea"));
    sourceStrip->setObjectName(QStringLiteral("sourceStrip"));
    right->addWidget(sourceStripArea);
    auto* resultLabel = new QLabel(tr("Resulting palette"), this);
    resultLabel->setObjectName(QStringLiteral("resultLabel"));
    right->addWidget(resultLabel);
    resultStripArea = createStripArea(resultStrip);
    resultStripArea->setObjectName(QStringLiteral("resultStripArea"));
    resultStrip->setObjectName(QStringLiteral("resultStrip"));
    right->addWidget(resultStripArea);

    // source_ is dereferenced, so it must not be null; its palette is read once here.
    source_->getPalette(sourcePalette_);
    sourceStrip->setPalette(stripPalette(sourcePalette_));

    auto* images = new QHBoxLayout();
    right->addLayout(images);
    sourceViewArea = createImageArea(sourceView);
    sourceViewArea->setObjectName(QStringLiteral("sourceViewArea"));
    sourceView->setObjectName(QStringLiteral("sourceView"));
    previewArea = createImageArea(preview);
    previewArea->setObjectName(QStringLiteral("previewArea"));
    preview->setObjectName(QStringLiteral("preview"));
    images->addWidget(sourceViewArea);
    images->addWidget(previewArea);
    // An image without a QImage leaves the source view empty.
    if (source_->getQImage()) {
        sourceView->setPixmap(QPixmap::fromImage(*source_->getQImage()));
        sourceView->adjustSize();
    }

    // Scrolling one strip or image scrolls its partner, so the source and the preview stay
    // aligned.
    linkScrollBars(sourceStripArea->horizontalScrollBar(), resultStripArea->horizontalScrollBar());
    linkScrollBars(sourceViewArea->horizontalScrollBar(), previewArea->horizontalScrollBar());
    linkScrollBars(sourceViewArea->verticalScrollBar(), previewArea->verticalScrollBar());

    buttons = addCenteredButtons(this, layout);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The window takes a copy of the result on OK: there must be one.
    okButton()->setEnabled(false);

    // The flags are cleared before the single updatePreview below, which covers any rebuild
    // recorded while restoring.
    settingsIO_->restoreLast();
    constructing_ = false;
    rebuildDue_ = false;
    updatePreview();
}

bool ImageDialogFrame::setSettings(const std::vector<KeyValue>& settings)
{
    // Saving the previous flag lets a nested call end without clearing an outer load.
    const bool wasLoading = loading_;
    loading_ = true;
    const bool ok = applyPanelSettings(settings);
    loading_ = wasLoading;
    // One preview per call, however many changes the panel reported; during construction,
    // buildFrame's own update covers it.
    if (ok && rebuildDue_ && !constructing_) {
        rebuildDue_ = false;
        updatePreview();
    }
    return ok;
}

void ImageDialogFrame::rebuild()
{
    // While loading or constructing, the request is only recorded, which merges a burst of panel
    // signals into one conversion.
    if (loading_ || constructing_) {
        rebuildDue_ = true;
        return;
    }
    updatePreview();
}

void ImageDialogFrame::setNewPalette(const Palette<unsigned int>& pal)
{
    resultPalette_ = pal;
    // resultStrip is null until buildFrame has created it.
    if (resultStrip)
        resultStrip->setPalette(stripPalette(resultPalette_));
}

void ImageDialogFrame::updatePreview()
{
    std::vector<ConversionError> errors;
    std::unique_ptr<HMImage> next;
    {
        WaitCursor wait;
        // The worker announces its palette before it builds the image; on a
        // failure the strip goes back to the palette of the result kept.
        const Palette<unsigned int> kept = resultPalette_;
        try {
            next.reset(runWorker(errors));
        } catch (const std::bad_alloc&) {
            next.reset();
            errors.push_back({ConversionError::OUT_OF_MEMORY, std::string()});
        }
        // On success result_ takes the new image, freeing the previous one, and the preview shows
        // it.
        if (next) {
            result_ = std::move(next);
            preview->setPixmap(QPixmap::fromImage(*result_->getQImage()));
            preview->adjustSize();
            okButton()->setEnabled(true);
            return;
        }
        // A failure leaves result_, the preview and the OK button as they were.
        if (resultPalette_ != kept)
            setNewPalette(kept);
    }
    // A null image with no errors stays silent; the prompt comes after the block, so the normal
    // cursor is back while it shows.
    if (errors.empty())
        return;
    Prompts::current().critical(
        this, tr("Could not build converter"), conversionErrorReport(errors, maxPaletteSize()));
}
