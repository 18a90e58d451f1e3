/*
 * Lets the user set how a palette is drawn as an image, previewed in a PaletteView that takes its
 * layout from nine spin boxes and a background colour. Each control's slot rereads all the boxes
 * it depends on, pushes their values into the view and calls updateOk, which enables OK only while
 * the view yields a non-null image. The settings text is the SettingsRows lines plus a bgcolor
 * line. setSettings applies a text with the box signals blocked and then updates the view once.
 * The constructor builds every widget and the view before it calls restoreLast.
 */
#include "huemill/dialogs/PaletteRenderDialog.h"

#include "huemill/dialogs/DialogButtons.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

const int RENDER_FIELD_WIDTH = 100;
const int RENDER_PREVIEW_SIZE = 200;

// Nine preset names. The constructor passes them to DialogSettingsIO together with their count.
std::vector<QString> renderPresetNames()
{
    return {QStringLiteral("square small (1x1)"), QStringLiteral("square middle (8x8)"),
        QStringLiteral("square big (16x16)"), QStringLiteral("square middle (8x8) with offset"),
        QStringLiteral("square big (16x16) with offset"), QStringLiteral("line small (1)"),
        QStringLiteral("line middle (8)"), QStringLiteral("line big (16)"),
        QStringLiteral("line big (1) with offset")};
}

// A group of labelled spin boxes in a grid, one row each.
QGroupBox* spinGroup(QWidget* parent, const QString& title,
    std::initializer_list<std::pair<QString, QSpinBox**>> rows, int minimum, int value)
{
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Each new box is written through its QSpinBox**, so the caller's member is set. Every box
    // ranges from minimum to 1000 and starts at value, and the rows keep the order of the list.
    for (const auto& [label, box] : rows) {
        *box = new QSpinBox(group);
        (*box)->setRange(minimum, 1000);
        (*box)->setValue(value);
        (*box)->setMaximumWidth(RENDER_FIELD_WIDTH);
        grid->addWidget(new QLabel(label, group), row, 0);
        grid->addWidget(*box, row, 1);
        ++row;
    }
    return group;
}

} // namespace

PaletteRenderDialog::PaletteRenderDialog(QWidget* parent, const QString& title,
    QSqlDatabase* settingsDb, const Palette<unsigned int>& palette)
    : QDialog(parent), palette_(palette)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    const std::vector<QString> names = renderPresetNames();
    settingsIO_ = new DialogSettingsIO(this, settingsDb, int(names.size()), names);
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));

    // The boxes must exist before the view below is built, because it takes their starting values:
    // padding and spacing 0, cells 16 by 16 and 16 columns.
    auto* left = new QVBoxLayout;
    left->addWidget(spinGroup(this, tr("Padding"),
        {{tr("Top:"), &padTop}, {tr("Right:"), &padRight}, {tr("Bottom:"), &padBottom},
            {tr("Left:"), &padLeft}},
        0, 0));
    left->addWidget(spinGroup(
        this, tr("Spacing"), {{tr("Vertical:"), &spacingV}, {tr("Horizontal:"), &spacingH}}, 0, 0));
    left->addWidget(spinGroup(
        this, tr("Size"), {{tr("Width:"), &cellWidth}, {tr("Height:"), &cellHeight}}, 1, 16));
    left->addWidget(spinGroup(this, tr("Shape"), {{tr("Columns:"), &columns}}, 1, 16));
    auto* backgroundGroup = new QGroupBox(tr("Background"), this);
    auto* backgroundGrid = new QGridLayout(backgroundGroup);
    colorButton = new ColorPushButton(QIcon(), background_, 16, backgroundGroup);
    colorButton->setFixedSize(16, 16);
    colorButton->setColor(background_);
    backgroundGrid->addWidget(new QLabel(tr("Color:"), backgroundGroup), 0, 0);
    backgroundGrid->addWidget(colorButton, 0, 1);
    left->addWidget(backgroundGroup);
    left->addStretch();

    // The preview shows exactly the image that is exported or printed, so it
    // takes no clicks: a click would frame a cell and a double click edit a
    // colour.
    view = new PaletteView(palette_, columns->value(), cellWidth->value(), cellHeight->value(),
        spacingH->value(), spacingV->value(), padTop->value(), padRight->value(),
        padBottom->value(), padLeft->value(), background_);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* scroll = new QScrollArea(this);
    scroll->setMinimumSize(RENDER_PREVIEW_SIZE, RENDER_PREVIEW_SIZE);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(view);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Preview:"), this));
    right->addWidget(scroll);

    auto* columnsLayout = new QHBoxLayout;
    columnsLayout->addLayout(left);
    columnsLayout->addLayout(right);
    layout->addLayout(columnsLayout);

    // The OK button is kept so that updateOk can switch it off.
    ok_ = addCenteredButtons(this, layout)->button(QDialogButtonBox::Ok);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // QSpinBox::valueChanged is overloaded, so the int form is picked once and reused for every
    // connection.
    const auto valueChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    for (QSpinBox* box : {padTop, padRight, padBottom, padLeft})
        connect(box, valueChanged, this, &PaletteRenderDialog::setPadding);
    for (QSpinBox* box : {spacingV, spacingH})
        connect(box, valueChanged, this, &PaletteRenderDialog::setSpacing);
    for (QSpinBox* box : {cellWidth, cellHeight})
        connect(box, valueChanged, this, &PaletteRenderDialog::setSize);
    connect(columns, valueChanged, this, &PaletteRenderDialog::setShape);
    connect(colorButton, &QPushButton::clicked, this, &PaletteRenderDialog::setColor);

    // These are the keys the settings text holds, one per box. getSettings and setSettings both go
    // through rows_.
    rows_.add(QStringLiteral("pad_top"), padTop)
        .add(QStringLiteral("pad_right"), padRight)
        .add(QStringLiteral("pad_bottom"), padBottom)
        .add(QStringLiteral("pad_left"), padLeft)
        .add(QStringLiteral("spc_v"), spacingV)
        .add(QStringLiteral("spc_h"), spacingH)
        .add(QStringLiteral("cell_width"), cellWidth)
        .add(QStringLiteral("cell_height"), cellHeight)
        .add(QStringLiteral("columns"), columns);

    // OK is first set from the starting image. restoreLast runs last, once every widget and the
    // view exist.
    updateOk();
    restoreLast();
}

QImage PaletteRenderDialog::getImage() const
{
    // Gives a null QImage when the view has no image, so callers and updateOk only need to test
    // isNull.
    const QImage* image = view->getImage();
    return image ? *image : QImage();
}

QString PaletteRenderDialog::getSettings() const
{
    // HexArgb keeps the alpha, so the default white background is written as #ffffffff.
    return rows_.write() + QStringLiteral("bgcolor:") + background_.name(QColor::HexArgb)
        + QStringLiteral("\n");
}

bool PaletteRenderDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // A colour is checked before anything is applied, as the numbers are.
    QColor background = background_;
    // Only bgcolor keys are read here. If several appear, the last one wins. One invalid colour
    // rejects the whole list before any box changes.
    for (const auto& [key, value] : settings) {
        if (key != QLatin1String("bgcolor"))
            continue;
        if (!QColor::isValidColor(value))
            return false;
        background = QColor(value);
    }
    const QList<QObject*> boxes {
        padTop, padRight, padBottom, padLeft, spacingV, spacingH, cellWidth, cellHeight, columns};
    // With the signals blocked, reading the rows does not run setPadding and the other slots once
    // per box, which would redraw the view and report a settings change for each value.
    blockSignalsOf(true, boxes);
    const bool ok = rows_.read(settings);
    if (ok) {
        background_ = background;
        colorButton->setColor(background_);
    }
    // The signals are unblocked before the failure return, so the boxes still react after a
    // rejected text.
    blockSignalsOf(false, boxes);
    if (!ok)
        return false;
    // Once all values are read, the view gets them in one pass.
    view->setMargins(
        padTop->value(), padRight->value(), padBottom->value(), padLeft->value(), false);
    view->setSpacing(spacingH->value(), spacingV->value(), false);
    view->setCellSize(cellWidth->value(), cellHeight->value(), false);
    view->setColumns(columns->value(), false);
    view->setBackground(background_);
    updateOk();
    return true;
}

void PaletteRenderDialog::setPadding(int)
{
    // All four boxes are reread, because the argument only says that one of them changed.
    view->setMargins(
        padTop->value(), padRight->value(), padBottom->value(), padLeft->value(), true);
    // A new layout can make the image null, for example when it is too large to allocate, and that
    // turns OK off.
    updateOk();
    settingsChanged();
}

void PaletteRenderDialog::setSpacing(int)
{
    // The view takes the horizontal value before the vertical one.
    view->setSpacing(spacingH->value(), spacingV->value(), true);
    updateOk();
    settingsChanged();
}

void PaletteRenderDialog::setSize(int)
{
    view->setCellSize(cellWidth->value(), cellHeight->value(), true);
    updateOk();
    settingsChanged();
}

void PaletteRenderDialog::setShape(int)
{
    view->setColumns(columns->value(), true);
    updateOk();
    settingsChanged();
}

void PaletteRenderDialog::setColor()
{
    const QColor before = background_;
    // The callback applies each colour while the picker is open, so background_ and the preview
    // follow it live. before holds the colour to return to.
    const QColor chosen = Prompts::current().getColor(
        this, background_, QString(), [this](const QColor& c) { currentColorChanged(c); });
    // An invalid result puts back the colour from before the picker opened, which undoes any live
    // changes.
    if (chosen.isValid()) {
        background_ = chosen;
        settingsChanged();
    } else {
        background_ = before;
    }
    colorButton->setColor(background_);
    if (!loading_) {
        view->setBackground(background_);
        updateOk();
    }
}

void PaletteRenderDialog::currentColorChanged(QColor color)
{
    // Unlike setColor, this updates the view without checking loading_, and it reports a settings
    // change for every colour passed to it.
    background_ = color;
    colorButton->setColor(background_);
    view->setBackground(background_);
    updateOk();
    settingsChanged();
}

void PaletteRenderDialog::updateOk() { ok_->setEnabled(!getImage().isNull()); }
