/*
 * Builds a dialog that blends the source entries, or only the selected ones, toward color_ by an
 * opacity of 0..100. The colour button runs the colour dialog through setColor, and the live
 * choices arrive in currentColorChanged, which previews without marking the settings changed.
 * recompute emits tint of the stored source with the colour, the opacity and changedEntries().
 * color_ is itself a settings row, so setSettings has to push it back into the button.
 */
#include "huemill/pal_manip/TintDialog.h"

#include "huemill/dialogs/ColorChoice.h"
#include "huemill/algorithms/Tint.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

TintDialog::TintDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(parent, selection), source_(source)
{
    // Runs before the ":res" icon below is loaded.
    initDialogResources();
    setWindowTitle(tr("Tint"));
    QVBoxLayout* layout = beginLayout(settingsDb, 4);

    auto* colorRow = new QHBoxLayout();
    colorRow->setContentsMargins(0, 0, 0, 0);
    colorRow->addWidget(new QLabel(tr("Tint color:"), this));
    // The button starts from a default-constructed color_, an invalid QColor, until restoreLast
    // supplies a colour.
    colorButton = new ColorPushButton(QIcon(":res/images/empty32x32.png"), color_, 32, this);
    colorButton->setFixedSize(32, 32);
    connect(colorButton, &QPushButton::clicked, this, &TintDialog::setColor);
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    layout->addLayout(colorRow);

    opacity = new QCombinedSliderSpin(tr("Opacity"), 0, 100, 0, 1, 10, this);
    connect(opacity, &QCombinedSliderSpin::valueChanged, this, &TintDialog::valueChanged);
    layout->addWidget(opacity);
    layout->addSpacing(10);

    QCheckBox* selectedOnly = addSelectedOnlyBox(layout);
    connect(selectedOnly, &QCheckBox::stateChanged, this, &TintDialog::valueChanged);

    addButtonBox(layout);

    fixSizeToLayout(layout, 300);

    // The colour is registered by address, so reading settings writes color_ directly and leaves
    // the button unchanged.
    rows_.add(QStringLiteral("color"), &color_)
        .add(QStringLiteral("opacity"), opacity)
        .add(QStringLiteral("sel_only"), selectedOnly);

    restoreLast();
}

void TintDialog::valueChanged(int value)
{
    (void)value;
    applyValueChange();
}

void TintDialog::setColor()
{
    // The lambda routes each live choice of the colour dialog into the preview.
    chooseButtonColor(&color_, colorButton, [this](const QColor& c) { currentColorChanged(c); });
}

void TintDialog::currentColorChanged(const QColor& col)
{
    previewButtonColor(&color_, colorButton, col);
}

void TintDialog::recompute(bool force)
{
    if (!force && loading_)
        return;
    emit paletteChanged(tint(source_, paletteColor(color_), opacity->value(), changedEntries()));
}

bool TintDialog::setSettings(const std::vector<KeyValue>& settings)
{
    if (!rows_.read(settings))
        return false;
    // rows_.read changed only color_, so the button is repainted here.
    colorButton->setColor(color_);
    // Forced because loading_ may still be set while settings are applied.
    recompute(true);
    return true;
}
