/*
 * Wraps a FieldGenWidget, made by a factory, in a GenImageDialog with a method list, x, y and z
 * offset spins and x and y step spins. A spin change pushes all offsets or both steps to the
 * widget and reports a settings change. The widget's own offset and step signals write back into
 * the spins, which then push again through the same slots. The chosen method decides whether the z
 * offset is enabled. setSettings parses and clamps everything first, then applies it with the spin
 * signals blocked and pushes once.
 */
#include "huemill/img_gen/FieldGenDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

#include "huemill/img_gen/FieldGenWidget.h"
#include "huemill/img_gen/GenDialogControls.h"
#include "huemill/img_gen/JuliaNavigation.h"

namespace {

using GenDialogControls::makeGroup;
using GenDialogControls::parseReal;

// Every field spin has five decimals and a step of 0.1.
QDoubleSpinBox* makeSpin(QWidget* parent, double low, double high, double value)
{
    return GenDialogControls::makeDoubleSpin(parent, low, high, 5, 0.1, value);
}

constexpr double FIELD_OFFSET_MIN = -100, FIELD_OFFSET_MAX = 100;
constexpr double STEP_MIN = 0.1, STEP_MAX = 100;

// The 3-D methods read the z offset.
bool usesZ(int method) { return method == 1 || method == 3 || method == 5; }

} // namespace

FieldGenDialog::FieldGenDialog(QWidget* parent, const QString& title, const Traits& traits,
    WidgetFactory makeWidget, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, title), traits_(traits), widget_(makeWidget(this, palette))
{
    // The groups are built before buildDialog lays them out, so every spin and the combo box exist
    // before the connections below.
    buildDialog(7, settingsDb, widget_, buildGroups());

    connect(widget_, &FieldGenWidget::offsetChanged, this, &FieldGenDialog::setOffsetParam);
    connect(widget_, &FieldGenWidget::stepsChanged, this, &FieldGenDialog::setSteps);
    connect(methodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &FieldGenDialog::setMethod);
    const auto doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    for (QDoubleSpinBox* spin : {xoffSpin, yoffSpin, zoffSpin})
        connect(spin, doubleChanged, this, &FieldGenDialog::setOffset);
    for (QDoubleSpinBox* spin : {xaddSpin, yaddSpin})
        connect(spin, doubleChanged, this, &FieldGenDialog::setAdd);

    // The combo box reached index 0 before it was connected, so setMethod has not run yet. The
    // widget and the z spin are set here for method 0, which does not use z.
    widget_->setMethod(0);
    zoffSpin->setEnabled(false);
    settingsChanged();
    // The preview starts at the controls' values, also when nothing applies.
    pushOffset();
    pushSteps();
    // restoreLast runs last, after the widget already holds the controls' values.
    settingsIO_->restoreLast();
}

QList<QWidget*> FieldGenDialog::buildGroups()
{
    QList<QWidget*> groups;
    methodCombo = new QComboBox(this);
    methodCombo->addItems(traits_.methods);
    // With no group title, the combo box is added on its own. Otherwise it is placed in a titled
    // group box.
    if (traits_.methodGroup.isEmpty()) {
        groups << methodCombo;
    } else {
        auto* box = new QGroupBox(traits_.methodGroup);
        auto* layout = new QVBoxLayout(box);
        methodCombo->setParent(box);
        layout->addWidget(methodCombo);
        groups << box;
    }
    xoffSpin = makeSpin(this, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX, 0);
    yoffSpin = makeSpin(this, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX, 0);
    zoffSpin = makeSpin(this, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX, 0);
    groups << makeGroup(
        traits_.offsetGroup, {{tr("x:"), xoffSpin}, {tr("y:"), yoffSpin}, {tr("z:"), zoffSpin}});
    // Steps start at 0.1, the lowest value allowed.
    xaddSpin = makeSpin(this, STEP_MIN, STEP_MAX, 0.1);
    yaddSpin = makeSpin(this, STEP_MIN, STEP_MAX, 0.1);
    groups << makeGroup(traits_.stepGroup, {{tr("x:"), xaddSpin}, {tr("y:"), yaddSpin}});
    return groups;
}

void FieldGenDialog::pushOffset()
{
    widget_->setOffset(xoffSpin->value(), yoffSpin->value(), zoffSpin->value());
}

void FieldGenDialog::pushSteps() { widget_->setSteps(xaddSpin->value(), yaddSpin->value()); }

void FieldGenDialog::reset() { settingsIO_->selectFirstEntry(); }

void FieldGenDialog::setMethod(int index)
{
    widget_->setMethod(index);
    zoffSpin->setEnabled(usesZ(index));
    settingsChanged();
}

void FieldGenDialog::setOffset(double)
{
    pushOffset();
    settingsChanged();
}

void FieldGenDialog::setAdd(double)
{
    pushSteps();
    settingsChanged();
}

void FieldGenDialog::setOffsetParam(double xoff, double yoff, double zoff)
{
    xoffSpin->setValue(xoff);
    yoffSpin->setValue(yoff);
    zoffSpin->setValue(zoff);
}

void FieldGenDialog::setSteps(double x, double y)
{
    xaddSpin->setValue(x);
    yaddSpin->setValue(y);
}

QString FieldGenDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    // The method is written as its index, so the order of traits_.methods defines what the stored
    // numbers mean.
    out << "method:" << methodCombo->currentIndex() << "\n";
    out << "xoff:" << xoffSpin->value() << "\n";
    out << "yoff:" << yoffSpin->value() << "\n";
    out << "zoff:" << zoffSpin->value() << "\n";
    out << "xadd:" << xaddSpin->value() << "\n";
    out << "yadd:" << yaddSpin->value() << "\n";
    // The image settings follow the field values in the same text.
    writeImageSettings(out);
    out.flush();
    return text;
}

bool FieldGenDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Everything is parsed before anything is applied.
    ImageSettings image;
    // The image settings are checked first. A bad one rejects the list before any control changes.
    if (!parseImageSettings(settings, image))
        return false;
    int method = methodCombo->currentIndex();
    double xoff = xoffSpin->value();
    double yoff = yoffSpin->value();
    double zoff = zoffSpin->value();
    double xadd = xaddSpin->value();
    double yadd = yaddSpin->value();
    // Keys missing from the list keep the current values, and a later duplicate key overwrites an
    // earlier one.
    for (const KeyValue& pair : settings) {
        const QString& key = pair.first;
        bool ok = true;
        if (key == QLatin1String("method")) {
            // A method that is not a base-10 integer makes the whole list fail.
            const int value = pair.second.toInt(&ok, 10);
            if (ok)
                method = value;
        } else if (key == QLatin1String("xoff")) {
            ok = parseReal(pair.second, xoff);
        } else if (key == QLatin1String("yoff")) {
            ok = parseReal(pair.second, yoff);
        } else if (key == QLatin1String("zoff")) {
            ok = parseReal(pair.second, zoff);
        } else if (key == QLatin1String("xadd")) {
            ok = parseReal(pair.second, xadd);
        } else if (key == QLatin1String("yadd")) {
            ok = parseReal(pair.second, yadd);
        }
        if (!ok)
            return false;
    }

    // Not-a-number and out-of-range values go to the spin boxes' bounds.
    using JuliaNavigation::clampValue;
    xoff = clampValue(xoff, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX);
    yoff = clampValue(yoff, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX);
    zoff = clampValue(zoff, FIELD_OFFSET_MIN, FIELD_OFFSET_MAX);
    xadd = clampValue(xadd, STEP_MIN, STEP_MAX);
    yadd = clampValue(yadd, STEP_MIN, STEP_MAX);

    applyImageSettings(image);
    // A change of entry runs setMethod.
    methodCombo->setCurrentIndex(method >= 0 && method < methodCombo->count() ? method : 0);
    QList<QObject*> spins {xoffSpin, yoffSpin, zoffSpin, xaddSpin, yaddSpin};
    // Blocking the spins keeps setOffset and setAdd from pushing and reporting once per spin.
    blockSignalsOf(true, spins);
    xoffSpin->setValue(xoff);
    yoffSpin->setValue(yoff);
    zoffSpin->setValue(zoff);
    xaddSpin->setValue(xadd);
    yaddSpin->setValue(yadd);
    blockSignalsOf(false, spins);

    // The widget gets the final values once, and each push is followed by a settings change.
    pushOffset();
    settingsChanged();
    pushSteps();
    settingsChanged();
    return true;
}
