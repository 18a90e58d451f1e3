/*
 * Builds the part every generator dialog shares: the settings bar, the preview beside the
 * generator's own groups, the size, mode and stretch controls, and Reset/OK/Cancel.
 * writeImageSettings writes the image keys as "key:value" lines. parseImageSettings reads them
 * into an ImageSettings, and applyImageSettings puts them into the controls. generate reads the
 * controls, opens a progress dialog counted in rows, and has the preview render off-screen while
 * the progress decides whether to go on. The settings and render methods use the spin boxes, the
 * stretch box and the preview without null checks, so buildDialog must have run before them.
 */
#include "huemill/img_gen/GenImageDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <memory>

#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/OpenGLProbe.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

// Combo box rows and the image modes they hand to the render.
// Images from this size on show their progress at once.
constexpr qint64 LARGE_RENDER_PIXELS = 16000000;

// Row i of the mode combo box selects MODES[i], so this order must match the addItem order:
// Indexed, Continuous, RGB.
const HMImage::ImageMode MODES[] = {
    HMImage::MODE_INDEXED_8BIT,
    HMImage::MODE_CONTINUOUS,
    HMImage::MODE_RGB,
};

} // namespace

GenImageDialog::GenImageDialog(QWidget* parent, const QString& title) : QDialog(parent)
{
    setWindowTitle(title);
    // Removes the context help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QWidget* GenImageDialog::buildImageControls()
{
    // The widget has no parent yet; adding it to the layout in buildDialog gives it the dialog as
    // parent.
    auto* controls = new QWidget();
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* sizeBox = new QGroupBox(tr("Image size"), controls);
    auto* sizeGrid = new QGridLayout(sizeBox);
    widthSpin = new QSpinBox(sizeBox);
    heightSpin = new QSpinBox(sizeBox);
    for (QSpinBox* spin : {widthSpin, heightSpin}) {
        spin->setRange(8, 10000);
        spin->setValue(512);
        spin->setMaximumWidth(100);
    }
    sizeGrid->addWidget(new QLabel(tr("Width:"), sizeBox), 0, 0);
    sizeGrid->addWidget(widthSpin, 0, 1);
    sizeGrid->addWidget(new QLabel(tr("Height:"), sizeBox), 1, 0);
    sizeGrid->addWidget(heightSpin, 1, 1);
    row->addWidget(sizeBox);

    auto* modeBox = new QGroupBox(tr("Image mode"), controls);
    auto* modeGrid = new QGridLayout(modeBox);
    modeCombo = new QComboBox(modeBox);
    modeCombo->addItem(QIcon(), tr("Indexed"));
    modeCombo->addItem(QIcon(), tr("Continuous"));
    modeCombo->addItem(QIcon(), tr("RGB"));
    modeCombo->setCurrentIndex(0);
    stretchBox = new QCheckBox(tr("Stretch"), modeBox);
    modeGrid->addWidget(new QLabel(tr("Mode:"), modeBox), 0, 0);
    modeGrid->addWidget(modeCombo, 0, 1);
    modeGrid->addWidget(new QLabel(tr("Stretch:"), modeBox), 1, 0);
    modeGrid->addWidget(stretchBox, 1, 1);
    row->addWidget(modeBox);

    connect(modeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &GenImageDialog::updateImageControls);
    // The connect comes after the combo box is filled, so this direct call sets the stretch box's
    // first state. Row 0 is Indexed, so the box starts disabled.
    updateImageControls(0);
    return controls;
}

void GenImageDialog::buildDialog(int presetCount, QSqlDatabase* settingsDb, GenImageWidget* widget,
    const QList<QWidget*>& groups)
{
    auto* layout = new QVBoxLayout(this);
    settingsIO_ = new DialogSettingsIO(this, settingsDb, presetCount);
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));

    // generate and renderCancelled depend on preview being set here.
    preview = widget;
    widget->setMinimumSize(320, 320);
    // Strong focus lets the preview take the keyboard by click or Tab, so it receives the arrow
    // keys used for navigation.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    left->setAlignment(Qt::AlignTop);
    left->addWidget(widget);
    // The stretch keeps the preview at the top when the group column is taller.
    left->addStretch();
    row->addLayout(left);
    auto* right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    for (QWidget* group : groups)
        right->addWidget(group);
    row->addLayout(right);
    layout->addLayout(row);

    layout->addWidget(buildImageControls());

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Reset | QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setCenterButtons(true);
    // reset is pure virtual, so each generator decides what Reset restores.
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
        &GenImageDialog::reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The dialog takes the size of its layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

HMImage::ImageMode GenImageDialog::getImageMode() const
{
    // Before buildImageControls runs, or with no row chosen, the index is -1, which gives
    // MODE_NONE.
    const int index = modeCombo != nullptr ? modeCombo->currentIndex() : -1;
    if (index < 0 || index > 2)
        return HMImage::MODE_NONE;
    return MODES[index];
}

void GenImageDialog::updateImageControls(int)
{
    // The slot's argument is ignored; it reads the current mode, and stretch applies only to
    // Continuous.
    stretchBox->setEnabled(getImageMode() == HMImage::MODE_CONTINUOUS);
}

void GenImageDialog::writeImageSettings(QTextStream& out) const
{
    out << "xsize:" << widthSpin->value() << "\n";
    out << "ysize:" << heightSpin->value() << "\n";
    // The mode is written as the enum's number rather than the combo row, and applyImageSettings
    // matches it back against MODES.
    out << "mode:" << static_cast<int>(getImageMode()) << "\n";
    out << "stretch:" << (stretchBox->isChecked() ? 1 : 0) << "\n";
}

bool GenImageDialog::parseImageSettings(
    const std::vector<KeyValue>& pairs, ImageSettings& out) const
{
    // Starting from the current controls means a key missing from the text keeps the value now
    // shown.
    out.width = widthSpin->value();
    out.height = heightSpin->value();
    out.mode = static_cast<int>(getImageMode());
    out.stretch = stretchBox->isChecked();
    for (const KeyValue& pair : pairs) {
        // target selects the field to fill. stretch is read into a local int because out.stretch
        // is a bool.
        int* target = nullptr;
        int stretch = 0;
        if (pair.first == QLatin1String("xsize"))
            target = &out.width;
        else if (pair.first == QLatin1String("ysize"))
            target = &out.height;
        else if (pair.first == QLatin1String("mode"))
            target = &out.mode;
        else if (pair.first == QLatin1String("stretch"))
            target = &stretch;
        else
            continue;
        bool ok = false;
        // Base 10 only, so "1.5" or "0x10" fail. The first failure returns false with out partly
        // filled. With duplicate keys, the last one wins.
        const int value = pair.second.toInt(&ok, 10);
        if (!ok)
            return false;
        *target = value;
        // Any nonzero number, such as 2, checks the box.
        if (target == &stretch)
            out.stretch = stretch != 0;
    }
    return true;
}

void GenImageDialog::applyImageSettings(const ImageSettings& settings)
{
    // QSpinBox clamps to 8 to 10000, so a width of 20000 shows as 10000.
    widthSpin->setValue(settings.width);
    heightSpin->setValue(settings.height);
    // Numbers that name no mode leave the combo box as it is.
    for (int index = 0; index < 3; ++index)
        if (static_cast<int>(MODES[index]) == settings.mode)
            modeCombo->setCurrentIndex(index);
    // The mode may not have changed, in which case no currentIndexChanged fires, so the stretch
    // box's enabled state is refreshed directly.
    stretchBox->setChecked(settings.stretch);
    updateImageControls(0);
}

bool GenImageDialog::readImageSettings(const std::vector<KeyValue>& pairs)
{
    ImageSettings settings;
    // Parsing everything before applying anything means one bad value leaves every control
    // unchanged.
    if (!parseImageSettings(pairs, settings))
        return false;
    applyImageSettings(settings);
    return true;
}

bool GenImageDialog::checkOpenGL(QWidget* owner)
{
    QString reason;
    if (OpenGLProbe::usable(&reason))
        return true;
    Prompts::current().critical(owner, tr("Render error"),
        tr("The image generators draw with OpenGL, which is not available here.\n%1").arg(reason));
    return false;
}

HMImage* GenImageDialog::generate()
{
    const HMImage::ImageMode mode = getImageMode();
    const bool stretch = stretchBox->isChecked();
    const int height = heightSpin->value();
    const int width = widthSpin->value();
    // Messages and progress appear on the parent window when there is one, otherwise on this
    // dialog.
    QWidget* owner = parentWidget() != nullptr ? parentWidget() : this;
    // The progress maximum is the height, and the render reports rows done. A false return from
    // step stops the render and marks it cancelled.
    std::unique_ptr<Prompts::Progress> progress = Prompts::current().progress(owner, windowTitle(),
        tr("Rendering the image of %1 x %2 pixels...").arg(width).arg(height), height);
    // Buffers of this size take longer to set up than the progress waits,
    // and no step can come before they are there.
    if (static_cast<qint64>(width) * height >= LARGE_RENDER_PIXELS)
        progress->open();
    HMImage* image = preview->renderImage(
        width, height, mode, stretch, [&](int rows) { return progress->step(rows); });
    // The progress dialog is gone before any error box opens.
    progress.reset();
    // A cancelled render also returns null, but it shows no box.
    if (image == nullptr && !preview->renderCancelled()) {
        Prompts::current().critical(owner, tr("Render error"),
            tr("The image of %1 x %2 pixels could not be rendered.\n%3")
                .arg(width)
                .arg(height)
                .arg(preview->renderError()));
    }
    return image;
}

bool GenImageDialog::renderCancelled() const
{
    // Without a preview, before buildDialog, nothing has been cancelled.
    return preview != nullptr && preview->renderCancelled();
}
