/*
 * Builds the interpolation dialog's widgets and routes edits between them. A click on a tick of
 * the ticks bar loads that tick into the editors. Each editor slot copies the bar's tick list,
 * changes the selected tick and hands the copy back. The bar's ticksChanged signal, like the size
 * control, rebuilds the preview strip and palette_ and emits the palette. getSettings and
 * setSettings turn the tick list and the size into key:value lines and back.
 */
#include "huemill/pal_gen/ColorInterpolationDialog.h"

#include "utils/color/ColorModel.h"
#include "utils/qt/colorwidgets/PaletteBar.h"
#include "utils/qt/colorwidgets/SelectColorButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Nine presets have a resource; the tenth entry has none and applies nothing.
constexpr int kInterpolationPresets = 10;

// Packs a colour as 0xAARRGGBB with alpha forced to 0xFF, the form the editors write into a tick;
// QColor(255, 128, 0) gives 0xFFFF8000. tickSelected unpacks the low three bytes the other way.
unsigned int opaqueRgb(const QColor& color)
{
    return 0xFF000000u | (unsigned(color.red()) << 16) | (unsigned(color.green()) << 8)
        | unsigned(color.blue());
}

} // namespace

ColorInterpolationDialog::ColorInterpolationDialog(
    QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize)
    : PaletteDialog(parent), maxPaletteSize_(maxPaletteSize)
{
    initDialogResources();
    setWindowTitle(tr("Generate palette by interpolation"));
    QVBoxLayout* layout = beginLayout(settingsDb, kInterpolationPresets);

    barArea = new QScrollArea(this);
    barArea->setObjectName(QStringLiteral("barArea"));
    barArea->setFrameStyle(QFrame::NoFrame);
    barArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barArea->setWidgetResizable(true);
    auto* frame = new QFrame(barArea);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // The grey strip is a fixed 256-step reference; the preview strip below it is refilled by
    // rebuild.
    grayBar = new PaletteBar(2, 8, 256, 0, 0);
    grayBar->setPalette(Palette<unsigned int>::createGray256());
    frameLayout->addWidget(grayBar);
    previewBar = new PaletteBar(2, 16, 256, 0, 0);
    frameLayout->addWidget(previewBar);
    ticksBar = new ColorTicksBar(2, 17, 256, 7, 0, 0);
    frameLayout->addWidget(ticksBar);
    // ticksChanged rebuilds the palette and refits the bars; tickSelected loads one tick into the
    // editors.
    connect(ticksBar, &ColorTicksBar::ticksChanged, this, &ColorInterpolationDialog::ticksChanged);
    connect(ticksBar, &ColorTicksBar::tickSelected, this, &ColorInterpolationDialog::tickSelected);
    barArea->setWidget(frame);
    layout->addWidget(barArea);

    auto* editors = new QHBoxLayout();
    editors->setContentsMargins(0, 0, 0, 0);
    auto* entry = new QGroupBox(tr("Entry"), this);
    auto* entryGrid = new QGridLayout(entry);
    entryGrid->addWidget(new QLabel(tr("Index:"), entry), 0, 0);
    indexBox = new QSpinBox(entry);
    // Starts at 256; fitToBars then sets the maximum to the positions the bar shows.
    indexBox->setRange(0, 256);
    entryGrid->addWidget(indexBox, 0, 1);
    entryGrid->addWidget(new QLabel(tr("Color:"), entry), 1, 0);
    colorButton = new SelectColorButton(entry);
    entryGrid->addWidget(colorButton, 1, 1);
    editors->addWidget(entry);

    auto* interpolation = new QGroupBox(tr("Interpolation (right)"), this);
    auto* interpolationGrid = new QGridLayout(interpolation);
    interpolationGrid->addWidget(new QLabel(tr("Function:"), interpolation), 0, 0);
    functionCombo = new QComboBox(interpolation);
    functionCombo->addItems({tr("linear"), tr("sigmoid")});
    interpolationGrid->addWidget(functionCombo, 0, 1);
    interpolationGrid->addWidget(new QLabel(tr("Color space:"), interpolation), 1, 0);
    colorSpaceCombo = new QComboBox(interpolation);
    for (const ColorModelInfo& model : colorModels)
        colorSpaceCombo->addItem(QString::fromLatin1(model.name));
    interpolationGrid->addWidget(colorSpaceCombo, 1, 1);
    editors->addWidget(interpolation);
    layout->addLayout(editors);
    // The editors stay disabled until a tick is selected, since with none selected their slots
    // have nothing to change.
    setEditorsEnabled(false);

    // Each editor slot checks editedIndex first and returns without effect when no tick is
    // selected.
    connect(indexBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &ColorInterpolationDialog::indexChanged);
    connect(colorButton, &SelectColorButton::colorChanged, this,
        &ColorInterpolationDialog::colorChanged);
    connect(functionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ColorInterpolationDialog::functionChanged);
    connect(colorSpaceCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ColorInterpolationDialog::modeChanged);

    // Range 1 to maxPaletteSize, starting at 256; the last argument scales a step of 16 on a
    // 256-entry range, so a maximum of 4096 gives 256 and a maximum of 256 gives 16.
    sizeControl = new QCombinedSliderSpin(
        tr("Palette size:"), 1, maxPaletteSize, 256, 1, maxPaletteSize * 16 / 256, this);
    connect(sizeControl, &QCombinedSliderSpin::valueChanged, this,
        &ColorInterpolationDialog::valueChanged);
    layout->addWidget(sizeControl);

    addButtonBox(layout);
    // Sizes the bar area for the first ticks before the window's own size is fixed.
    fitToBars();

    resize(320, 184);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs last, once every control and connection exists, since the settings it may apply reach
    // the ticks bar and the size control.
    restoreLast();
}

void ColorInterpolationDialog::setEditorsEnabled(bool enabled)
{
    indexBox->setEnabled(enabled);
    colorButton->setEnabled(enabled);
    functionCombo->setEnabled(enabled);
    colorSpaceCombo->setEnabled(enabled);
}

void ColorInterpolationDialog::fitToBars()
{
    // The index editor shows the position of any tick on the bar: a value
    // it clamped would move the tick.
    {
        const QSignalBlocker blocker(indexBox);
        indexBox->setMaximum(ticksBar->shownPositions());
    }

    QWidget* bars = barArea->widget();
    const QSize wanted = bars->sizeHint();
    // The parent's screen, when there is a parent, decides how wide the bars may grow.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QMargins margins = layout()->contentsMargins();
    // What the dialog's margins and the window frame take from the width.
    const int around = margins.left() + margins.right() + 48;
    // At least 256 pixels, even on a screen too narrow for the margins. Example: a 1920-pixel
    // available width with 9-pixel margins gives 1920 - 66 = 1854, so bars wanting 2100 pixels get
    // 1854 and a scroll bar.
    const int widest = std::max(screen->availableGeometry().width() - around, 256);
    const int width = std::min(wanted.width(), widest);
    // The scroll bar is there exactly when the bars are wider than the area,
    // below them, not over them.
    const bool scrolls = width < wanted.width();
    barArea->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The area grows by the scroll bar's height so the bars keep their full height above it.
    const int scrollBar = scrolls ? barArea->horizontalScrollBar()->sizeHint().height() : 0;
    barArea->setFixedSize(width, wanted.height() + scrollBar);
}

void ColorInterpolationDialog::rebuild(const std::vector<ColorTicksBar::Tick>& ticks)
{
    // Positions and the size come from settings texts and palette indices:
    // neither the strip nor the palette gets more entries than a palette may
    // have.
    const size_t limit = size_t(std::max(maxPaletteSize_, 1));
    // The preview strip always spreads the ticks over 256 entries, whatever the palette size,
    // while palette_ gets the size control's count. With maxPaletteSize_ at 0 or below, the limit
    // is still 1.
    previewBar->setPalette(ColorTicksBar::makePalette(ticks, 256, limit));
    palette_ = ColorTicksBar::makePalette(ticks, sizeControl->value(), limit);
    settingsChanged();
    emit paletteChanged(palette_);
}

void ColorInterpolationDialog::ticksChanged(const std::vector<ColorTicksBar::Tick>& t)
{
    // The bars are refitted after the rebuild, since fitToBars reads the positions the bar now
    // shows.
    rebuild(t);
    fitToBars();
}

void ColorInterpolationDialog::valueChanged(int value)
{
    // The bar learns the new output size first, then the palette is rebuilt from its unchanged
    // ticks at that size; the bars are not refitted here.
    ticksBar->setOutputSize(value);
    rebuild(ticksBar->getTicks());
}

void ColorInterpolationDialog::tickSelected(int index)
{
    const std::vector<ColorTicksBar::Tick>& ticks = ticksBar->getTicks();
    // A negative index or one past the list's end disables the editors; editedTick_ is left as it
    // was.
    if (index < 0 || size_t(index) >= ticks.size()) {
        setEditorsEnabled(false);
        return;
    }
    setEditorsEnabled(true);
    // Set before the editors are filled: filling them fires their slots, which then work on this
    // tick rather than on the one edited before.
    editedTick_ = index;
    // Copied: setting the editors may change the bar's list.
    const ColorTicksBar::Tick tick = ticks[size_t(index)];
    indexBox->setValue(tick.position);
    colorButton->setColor(
        QColor((tick.color >> 16) & 0xFF, (tick.color >> 8) & 0xFF, tick.color & 0xFF, 255));
    functionCombo->setCurrentIndex(tick.interpolation);
    colorSpaceCombo->setCurrentIndex(tick.colorModel);
    settingsChanged();
}

int ColorInterpolationDialog::editedIndex() const
{
    // After a right click or new ticks the remembered index may lie past the
    // list's end.
    if (editedTick_ < 0 || size_t(editedTick_) >= ticksBar->getTicks().size())
        return -1;
    return editedTick_;
}

void ColorInterpolationDialog::applyEdit(const std::vector<ColorTicksBar::Tick>& ticks)
{
    ticksBar->setTicks(ticks);
    settingsChanged();
}

void ColorInterpolationDialog::indexChanged(int index)
{
    const int i = editedIndex();
    if (i < 0)
        return;
    std::vector<ColorTicksBar::Tick> ticks = ticksBar->getTicks();
    // The first and the last tick stay where they are.
    if (i == 0 || size_t(i) + 1 == ticks.size() || ticks[size_t(i)].position == index)
        return;
    // Example: with three ticks, only the middle one (i = 1) gets here; setting it to 100 changes
    // its position and hands the list back to the bar.
    ticks[size_t(i)].position = index;
    applyEdit(ticks);
}

void ColorInterpolationDialog::colorChanged(const QColor& color)
{
    const int i = editedIndex();
    if (i < 0)
        return;
    std::vector<ColorTicksBar::Tick> ticks = ticksBar->getTicks();
    // Compared in the stored form, so choosing the colour the tick already holds changes nothing.
    const unsigned int value = opaqueRgb(color);
    if (ticks[size_t(i)].color == value)
        return;
    ticks[size_t(i)].color = value;
    applyEdit(ticks);
}

void ColorInterpolationDialog::functionChanged(int function)
{
    const int i = editedIndex();
    if (i < 0)
        return;
    std::vector<ColorTicksBar::Tick> ticks = ticksBar->getTicks();
    if (ticks[size_t(i)].interpolation == function)
        return;
    // Function indices follow functionCombo's items: 0 is linear and 1 is sigmoid.
    ticks[size_t(i)].interpolation = function;
    applyEdit(ticks);
}

void ColorInterpolationDialog::modeChanged(int model)
{
    const int i = editedIndex();
    if (i < 0)
        return;
    std::vector<ColorTicksBar::Tick> ticks = ticksBar->getTicks();
    if (ticks[size_t(i)].colorModel == model)
        return;
    // Model indices follow colorSpaceCombo, which lists colorModels in order.
    ticks[size_t(i)].colorModel = model;
    applyEdit(ticks);
}

void ColorInterpolationDialog::setTicks(const std::vector<std::pair<int, int>>& ticks)
{
    // Each pair becomes a tick with interpolation 0 and colour model 0, the first entry of each
    // combo. editedTick_ is not reset, so editedIndex may still name a tick by its old index.
    std::vector<ColorTicksBar::Tick> list;
    list.reserve(ticks.size());
    for (const auto& [position, color] : ticks)
        list.push_back(ColorTicksBar::Tick {position, static_cast<unsigned int>(color), 0, 0});
    ticksBar->setTicks(list);
    settingsChanged();
}

void ColorInterpolationDialog::recompute(bool force)
{
    // A forced call emits even while loading_ is set.
    if (!force && loading_)
        return;
    emit paletteChanged(palette_);
}

QString ColorInterpolationDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    // Each tick gives five lines ending in tickend, and the size line comes last. An opaque black
    // tick at 0 writes index:0, color:4278190080 (0xFF000000 in decimal), colorSpace:0, function:0
    // and then tickend.
    for (const ColorTicksBar::Tick& tick : ticksBar->getTicks()) {
        out << "index:" << tick.position << "\n";
        out << "color:" << tick.color << "\n";
        out << "colorSpace:" << tick.colorModel << "\n";
        out << "function:" << tick.interpolation << "\n";
        out << "tickend\n";
    }
    out << "size:" << sizeControl->value() << "\n";
    out.flush();
    return text;
}

bool ColorInterpolationDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Starts from the current size, so a text without a size line keeps it.
    int size = sizeControl->value();
    // Not reset between ticks: a tick whose lines leave a key out repeats the
    // previous tick's value.
    ColorTicksBar::Tick tick {0, 0, 0, 0};
    std::vector<ColorTicksBar::Tick> ticks;
    bool ok = true;
    // Keys other than the six known ones are ignored. A tick is kept only at its tickend line, so
    // fields after the last tickend are dropped.
    for (const KeyValue& pair : settings) {
        const QString& key = pair.first;
        const QString& value = pair.second;
        if (key == QLatin1String("index"))
            tick.position = value.toInt(&ok, 10);
        else if (key == QLatin1String("color"))
            tick.color = value.toUInt(&ok, 10);
        else if (key == QLatin1String("colorSpace"))
            tick.colorModel = value.toInt(&ok, 10);
        else if (key == QLatin1String("function"))
            tick.interpolation = value.toInt(&ok, 10);
        else if (key == QLatin1String("size"))
            size = value.toInt(&ok, 10);
        else if (key == QLatin1String("tickend"))
            ticks.push_back(tick);
        // A value that does not parse as a base-10 number refuses the whole text before the dialog
        // is touched.
        if (!ok)
            return false;
    }
    // Reset because the new list may give the old index to a different tick, or to none.
    editedTick_ = -1;
    ticksBar->setTicks(ticks);
    sizeControl->setValue(size);
    // Forced so the palette goes out even while loading_ is set.
    recompute(true);
    return true;
}
