/*
 * Tints an index range of the palette with a gradient between a begin and an end colour and
 * opacity. The sliders, the mode combo and Selected only all go to valueChanged, which narrows the
 * two index ranges under the loading flag and then recomputes. The colour buttons open colour
 * dialogs whose live choices only preview. Colours are kept in color1_ and color2_, and
 * setSettings reads the rows first, then applies the stored indices itself.
 */
#include "huemill/pal_manip/GradientTintDialog.h"

#include "huemill/dialogs/ColorChoice.h"
#include "huemill/algorithms/Tint.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

GradientTintDialog::GradientTintDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(parent, selection), source_(source)
{
    initDialogResources();
    setWindowTitle(tr("Gradient tint"));
    QVBoxLayout* layout = beginLayout(settingsDb, 7);
    const int n = paletteSize();

    // Builds one Begin or End group and writes its button and sliders back through the
    // out-pointers, which is how those members get set.
    auto makeGroup = [this](const QString& title, ColorPushButton** button,
                         QCombinedSliderSpin** opacity, QCombinedSliderSpin** index, int min,
                         int max, int value) {
        auto* group = new QGroupBox(title, this);
        auto* groupLayout = new QVBoxLayout(group);
        auto* colorRow = new QHBoxLayout();
        colorRow->setContentsMargins(0, 0, 0, 0);
        colorRow->addWidget(new QLabel(tr("Tint color"), group));
        *button = new ColorPushButton(QIcon(":res/images/empty32x32.png"), QColor(), 32, group);
        (*button)->setFixedSize(32, 32);
        colorRow->addWidget(*button);
        colorRow->addStretch();
        groupLayout->addLayout(colorRow);
        *opacity = new QCombinedSliderSpin(tr("Opacity"), 0, 100, 0, 1, 10, group);
        groupLayout->addWidget(*opacity);
        *index = new QCombinedSliderSpin(tr("Index"), min, max, value, 1, 32, group);
        groupLayout->addWidget(*index);
        return group;
    };
    auto* groups = new QHBoxLayout();
    groups->setContentsMargins(0, 0, 0, 0);
    // For n = 16 the begin index starts at 0 in 0..14 and the end at 15 in 1..15; the first
    // limitIndexRanges widens the end's top to 16.
    groups->addWidget(makeGroup(tr("Begin"), &colorButton1, &opacity1, &index1, 0, n - 2, 0));
    groups->addWidget(makeGroup(tr("End"), &colorButton2, &opacity2, &index2, 1, n - 1, n - 1));
    layout->addLayout(groups);

    auto* modeGrid = new QGridLayout();
    modeGrid->addWidget(new QLabel(tr("Tint color interpolation mode:"), this), 0, 0);
    mode = new QComboBox(this);
    for (const ColorModelInfo& model : colorModels)
        mode->addItem(QIcon(), QString::fromLatin1(model.name));
    modeGrid->addWidget(mode, 0, 1);
    modeGrid->setColumnStretch(1, 1);
    layout->addLayout(modeGrid);

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);

    addButtonBox(layout);

    // Connected only here, once makeGroup has filled all four pointers.
    for (QCombinedSliderSpin* control : {opacity1, opacity2, index1, index2})
        connect(
            control, &QCombinedSliderSpin::valueChanged, this, &GradientTintDialog::valueChanged);
    connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &GradientTintDialog::valueChanged);
    connect(selectedOnly, &QCheckBox::stateChanged, this, &GradientTintDialog::valueChanged);
    connect(colorButton1, &QPushButton::clicked, this, &GradientTintDialog::setColor1);
    connect(colorButton2, &QPushButton::clicked, this, &GradientTintDialog::setColor2);

    fixSizeToLayout(layout, 400);

    // The colour rows write into the QColor members, and the index rows into the storedIndex
    // fields, which setSettings applies after the ranges are opened.
    rows_.add(QStringLiteral("color1"), &color1_)
        .add(QStringLiteral("opacity1"), opacity1)
        .add(QStringLiteral("color2"), &color2_)
        .add(QStringLiteral("opacity2"), opacity2)
        .add(QStringLiteral("mode"), mode, SettingsRows::ComboRange::KeepAsNone)
        .add(QStringLiteral("sel_only"), selectedOnly)
        // A text without indices goes back to the whole palette.
        .add(QStringLiteral("index1"), &storedIndex1_)
        .withDefault(QStringLiteral("0"))
        .add(QStringLiteral("index2"), &storedIndex2_)
        .withDefault(QString::number(n));

    restoreLast();
}

void GradientTintDialog::limitIndexRanges()
{
    const int n = paletteSize();
    // Begin first, then end: with n = 16, begin 10 and end 10, the begin may stay at 10 (range
    // 0..10), and the end's range becomes 11..16, lifting it to 11, so the end is pushed above the
    // begin.
    index1->setRange(0, std::min(index2->value(), n - 2));
    index2->setRange(std::max(index1->value() + 1, 1), n);
}

void GradientTintDialog::valueChanged(int value)
{
    (void)value;
    // Ignores changes made while settings load or while the ranges are being narrowed.
    if (loading_)
        return;
    // The range changes below fire this slot again; the flag makes those
    // calls return at once.
    setLoading(true);
    limitIndexRanges();
    setLoading(false);
    applyValueChange();
}

void GradientTintDialog::setColor1()
{
    // The lambda sends the dialog's live picks to the begin colour's preview.
    chooseButtonColor(&color1_, colorButton1, [this](const QColor& c) { currentColor1Changed(c); });
}

void GradientTintDialog::setColor2()
{
    chooseButtonColor(&color2_, colorButton2, [this](const QColor& c) { currentColor2Changed(c); });
}

void GradientTintDialog::currentColor1Changed(const QColor& col)
{
    previewButtonColor(&color1_, colorButton1, col);
}

void GradientTintDialog::currentColor2Changed(const QColor& col)
{
    previewButtonColor(&color2_, colorButton2, col);
}

void GradientTintDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    GradientTintParams params;
    params.beginColor = paletteColor(color1_);
    params.endColor = paletteColor(color2_);
    params.beginOpacity = opacity1->value();
    params.endOpacity = opacity2->value();
    params.model = mode->currentIndex();
    params.beginIndex = index1->value();
    params.endIndex = index2->value();
    emit paletteChanged(gradientTint(source_, params, changedEntries()));
}

QString GradientTintDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    out << "color1:" << color1_.name() << "\n";
    out << "opacity1:" << opacity1->value() << "\n";
    out << "color2:" << color2_.name() << "\n";
    out << "opacity2:" << opacity2->value() << "\n";
    out << "mode:" << mode->currentIndex() << "\n";
    out << "sel_only:" << (selectedOnlyBox()->isChecked() ? 1 : 0) << "\n";
    // The index rows are written only when they differ from the row defaults, 0 and n, so a text
    // for the whole range carries neither.
    if (index1->value() != 0)
        out << "index1:" << index1->value() << "\n";
    if (index2->value() != paletteSize())
        out << "index2:" << index2->value() << "\n";
    out.flush();
    return text;
}

bool GradientTintDialog::setSettings(const std::vector<KeyValue>& settings)
{
    if (!rows_.read(settings))
        return false;
    // The caller's loading state is kept and put back, so a call made while already loading leaves
    // the flag up.
    const bool wasLoading = loading_;
    setLoading(true);
    // The buttons are repainted from the colours the rows just read.
    colorButton1->setColor(color1_);
    colorButton2->setColor(color2_);
    // The ranges may have been narrowed by earlier choices: open them before
    // setting the stored indices, so that a stored range comes back as it
    // was (the end keeps its upper bound, so a fresh dialog ends at n - 1).
    const int n = paletteSize();
    index1->setRange(0, n - 2);
    // The end keeps the current maximum of its spin box: n - 1 in a fresh dialog, n once
    // limitIndexRanges has run.
    index2->setRange(1, index2->findChild<QSpinBox*>()->maximum());
    index1->setValue(storedIndex1_);
    index2->setValue(storedIndex2_);
    // Narrows the ranges again around the restored values.
    limitIndexRanges();
    setLoading(wasLoading);
    // Forced, since the flag may still be up when the previous state is restored.
    recompute(true);
    return true;
}
