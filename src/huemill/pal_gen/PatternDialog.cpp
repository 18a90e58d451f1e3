/*
 * Builds the pattern dialog, which derives a palette from the source palette given at construction
 * and a chosen pattern, width, divider colour, divider size and mirror flag. Control changes pass
 * through valueChanged, which enables only the controls the selected pattern uses. recompute hands
 * all of them, with the fixed-size flag and the maximum size, to patternPalette and emits the
 * result without storing it. The divider colour lives in divider_ rather than in a control, so it
 * is read and written by hand next to SettingsRows.
 */
#include "huemill/pal_gen/PatternDialog.h"

#include "huemill/algorithms/PatternPalette.h"
#include "huemill/dialogs/ColorChoice.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

constexpr int kPatternPresets = 11;

} // namespace

PatternDialog::PatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const RGBAColor<unsigned int>& fillColor, bool fixedSize,
    int maxPaletteSize)
    : PaletteDialog(parent), source_(source), divider_(fillColor), fixedSize_(fixedSize),
      maxPaletteSize_(maxPaletteSize)
{
    initDialogResources();
    setWindowTitle(tr("Pattern-based palette generation"));
    QVBoxLayout* layout = beginLayout(settingsDb, kPatternPresets);

    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(tr("Pattern:"), this), 0, 0);
    pattern = new QComboBox(this);
    pattern->addItems({tr("Interlacing"), tr("Poor man's dithering"), tr("Full extrusion"),
        tr("Half extrusion"), tr("Bumped")});
    grid->addWidget(pattern, 0, 1);
    grid->addWidget(new QLabel(tr("Width:"), this), 1, 0);
    width = new QSpinBox(this);
    // Width and divider size both run from 0 to 256 and start at 1.
    width->setRange(0, 256);
    width->setValue(1);
    width->setMaximumWidth(100);
    grid->addWidget(width, 1, 1);
    grid->addWidget(new QLabel(tr("Divider color:"), this), 2, 0);
    colorButton
        = new ColorPushButton(QIcon(":res/images/empty32x32.png"), dividerQColor(), 32, this);
    colorButton->setFixedSize(32, 32);
    grid->addWidget(colorButton, 2, 1);
    grid->addWidget(new QLabel(tr("Divider size:"), this), 3, 0);
    dividerSize = new QSpinBox(this);
    dividerSize->setRange(0, 256);
    dividerSize->setValue(1);
    dividerSize->setMaximumWidth(100);
    grid->addWidget(dividerSize, 3, 1);
    mirror = new QCheckBox(tr("Mirror"), this);
    grid->addWidget(mirror, 4, 1);
    layout->addLayout(grid);

    connect(pattern, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PatternDialog::valueChanged);
    connect(width, QOverload<int>::of(&QSpinBox::valueChanged), this, &PatternDialog::valueChanged);
    connect(dividerSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &PatternDialog::valueChanged);
    connect(mirror, &QCheckBox::stateChanged, this, &PatternDialog::valueChanged);
    connect(colorButton, &QPushButton::clicked, this, &PatternDialog::setColor);

    addButtonBox(layout);

    resize(280, 168);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // bgcolor is not a row: the divider colour has no control that SettingsRows could read, so
    // getSettings and setSettings handle it themselves.
    rows_.add(QStringLiteral("pattern"), pattern, SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("width"), width)
        .add(QStringLiteral("bgsize"), dividerSize)
        .add(QStringLiteral("mirror"), mirror);

    restoreLast();
    // Refreshes the button in case restoreLast replaced divider_.
    colorButton->setColor(dividerQColor());
}

QColor PatternDialog::dividerQColor() const
{
    // divider_ holds wider channels; the shift keeps their top 8 bits, so a red of 0xABCD shows as
    // 0xAB.
    return QColor(int(divider_.r >> 8), int(divider_.g >> 8), int(divider_.b >> 8), 255);
}

void PatternDialog::valueChanged(int value)
{
    (void)value;
    // Interlacing and the two extrusions use both width and divider size, poor man's dithering
    // uses only width, and bumped uses only divider size; an index outside the five leaves the
    // controls as they were.
    switch (pattern->currentIndex()) {
    case PATTERN_INTERLACING:
    case PATTERN_FULL_EXTRUSION:
    case PATTERN_HALF_EXTRUSION:
        width->setEnabled(true);
        dividerSize->setEnabled(true);
        break;
    case PATTERN_POOR_MANS_DITHERING:
        width->setEnabled(true);
        dividerSize->setEnabled(false);
        break;
    case PATTERN_BUMPED:
        width->setEnabled(false);
        dividerSize->setEnabled(true);
        break;
    default:
        break;
    }
    applyValueChange();
}

void PatternDialog::setColor()
{
    // Saved because divider_ changes live while the chooser is open, and the trip through QColor
    // would drop the low bits.
    const RGBAColor<unsigned int> kept = divider_;
    QColor color = dividerQColor();
    // Each colour the chooser passes through is applied at once by currentColorChanged; only
    // acceptance marks the settings changed.
    if (chooseColorLive(this, &color, [this](const QColor& c) { currentColorChanged(c); })) {
        divider_ = paletteColor(color);
        settingsChanged();
    } else {
        // The colour before the dialog, at its full precision.
        divider_ = kept;
    }
    colorButton->setColor(dividerQColor());
    // Not forced, so nothing is emitted while settings are loading.
    recompute(false);
}

void PatternDialog::currentColorChanged(const QColor& color)
{
    divider_ = paletteColor(color);
    colorButton->setColor(dividerQColor());
    recompute(false);
}

void PatternDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    PatternParams params;
    params.pattern = pattern->currentIndex();
    params.width = width->value();
    params.divider = divider_;
    params.dividerSize = dividerSize->value();
    params.mirror = mirror->isChecked();
    params.fixedSize = fixedSize_;
    params.maxSize = maxPaletteSize_;
    // Emitted straight from patternPalette; the dialog keeps no copy of the result.
    emit paletteChanged(patternPalette(source_, params));
}

QString PatternDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    // Written by hand rather than by rows_ so that the divider colour goes in as a #rrggbb name
    // between width and bgsize, for example bgcolor:#ff8000.
    out << "pattern:" << pattern->currentIndex() << "\n";
    out << "width:" << width->value() << "\n";
    out << "bgcolor:" << dividerQColor().name() << "\n";
    out << "bgsize:" << dividerSize->value() << "\n";
    out << "mirror:" << (mirror->isChecked() ? 1 : 0) << "\n";
    out.flush();
    return text;
}

bool PatternDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // The rows are read first, so a text they refuse leaves divider_ unchanged.
    if (!rows_.read(settings))
        return false;
    // A colour name never refuses the text: one that does not parse is black.
    QString name = dividerQColor().name();
    // A text without bgcolor keeps the current colour; with several, the last one wins.
    for (const KeyValue& pair : settings) {
        if (pair.first == QLatin1String("bgcolor"))
            name = pair.second;
    }
    divider_ = paletteColor(QColor(name));
    colorButton->setColor(dividerQColor());
    recompute(true);
    return true;
}
