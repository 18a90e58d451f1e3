/*
 * Builds a form of three spin boxes (start index, end index, frames per second) above centred OK
 * and Cancel buttons, and moves their values to and from the settings store under animation_start,
 * animation_end and animation_speed. The constructor fills the boxes from its arguments and then
 * calls loadSettings, so stored values replace the given ones. The constructor never calls
 * saveSettings, so the dialog's user must call it to store anything.
 */
#include "huemill/dialogs/ExportAnimationDialog.h"

#include "huemill/dialogs/DialogButtons.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Every box starts at 0 and caps at the given maximum, and QSpinBox clamps both this value and any
// stored value set later.
QSpinBox* animationSpinBox(QWidget* parent, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setValue(value);
    box->setMaximumWidth(100);
    return box;
}

} // namespace

ExportAnimationDialog::ExportAnimationDialog(QWidget* parent, int start, int end,
    int framesPerSecond, const std::vector<std::pair<std::string, std::string>>& codecs)
    : QDialog(parent), codecs_(codecs)
{
    setWindowTitle(tr("Export Animation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    start_ = animationSpinBox(this, 255, start);
    // The end box's maximum is the given end, so a larger stored end is clamped down: with end 63
    // and a stored 200, the box shows 63.
    end_ = animationSpinBox(this, end, end);
    fps_ = animationSpinBox(this, 60, framesPerSecond);
    form->addRow(tr("Start index:"), start_);
    form->addRow(tr("End index:"), end_);
    form->addRow(tr("Frames per second:"), fps_);
    layout->addLayout(form);
    addCenteredButtons(this, layout);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    loadSettings();
}

int ExportAnimationDialog::getStartIndex() const { return start_->value(); }
int ExportAnimationDialog::getEndIndex() const { return end_->value(); }
int ExportAnimationDialog::getFramesPerSecond() const { return fps_->value(); }

void ExportAnimationDialog::loadSettings()
{
    QSettings settings;
    // Only the start key is tested: if the other keys are absent, value() gives an invalid
    // QVariant whose toInt() is 0, so the end and speed boxes become 0.
    if (!settings.contains(QStringLiteral("animation_start")))
        return;
    start_->setValue(settings.value(QStringLiteral("animation_start")).toInt());
    end_->setValue(settings.value(QStringLiteral("animation_end")).toInt());
    fps_->setValue(settings.value(QStringLiteral("animation_speed")).toInt());
}

void ExportAnimationDialog::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("animation_start"), start_->value());
    settings.setValue(QStringLiteral("animation_end"), end_->value());
    settings.setValue(QStringLiteral("animation_speed"), fps_->value());
}
