/*
 * Builds the Julia-family settings dialog around a preview widget made by the given factory, and
 * keeps the spin boxes, the preview's state and the settings text in step. A spin box change
 * reaches the preview through the one-argument slots, which push the boxes' values and then call
 * settingsChanged(). A drag or pick in the preview comes back through the multi-argument slots,
 * which only set the spin boxes and so take that same route back into the preview. The c spin
 * boxes exist only when traits_.hasC, so each use of them is guarded by it.
 */
#include "huemill/img_gen/JuliaFamilyDialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTextStream>

#include "huemill/img_gen/GenDialogControls.h"
#include "huemill/img_gen/JuliaFamilyWidget.h"
#include "huemill/img_gen/JuliaNavigation.h"

namespace {

using GenDialogControls::makeDoubleSpin;
using GenDialogControls::makeGroup;
using GenDialogControls::parseReal;

// One factory serves both the Iterations and the Scale box, so both get the same range 8..65536,
// step 100 and start value 100.
QSpinBox* makeIntSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(8, 65536);
    spin->setSingleStep(100);
    spin->setValue(100);
    spin->setMaximumWidth(100);
    return spin;
}

// Leaves out untouched when the text is not a base-10 int, so the caller keeps its default and
// stops on the returned false.
bool parseInt(const QString& text, int& out)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        out = value;
    return ok;
}

} // namespace

JuliaFamilyDialog::JuliaFamilyDialog(QWidget* parent, const QString& title, const Traits& traits,
    WidgetFactory makeWidget, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, title), traits_(traits), widget_(makeWidget(this, palette))
{
    // buildGroups() runs here, so the spin boxes exist before the connects below use them.
    buildDialog(traits_.presetCount, settingsDb, widget_, buildGroups());

    // A pan or zoom in the preview only moves the spin boxes; each box whose value really changes
    // emits valueChanged, and setViewParam(double) then pushes the boxes' values back into the
    // preview.
    connect(widget_, &JuliaFamilyWidget::viewChanged, this,
        QOverload<double, double, double>::of(&JuliaFamilyDialog::setViewParam));
    const auto viewSlot = QOverload<double>::of(&JuliaFamilyDialog::setViewParam);
    const auto doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    const auto intChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    if (traits_.hasC) {
        connect(widget_, &JuliaFamilyWidget::cChanged, this,
            QOverload<double, double>::of(&JuliaFamilyDialog::setCParam));
        const auto cSlot = QOverload<double>::of(&JuliaFamilyDialog::setCParam);
        // The value argument is ignored because the slot reads both boxes, so one connection per
        // box is enough.
        connect(realSpin, doubleChanged, this, cSlot);
        connect(imagSpin, doubleChanged, this, cSlot);
    }
    connect(xoffSpin, doubleChanged, this, viewSlot);
    connect(yoffSpin, doubleChanged, this, viewSlot);
    connect(zoomSpin, doubleChanged, this, viewSlot);
    connect(iterationsSpin, intChanged, this, &JuliaFamilyDialog::setIterationParam);
    connect(scaleSpin, intChanged, this, &JuliaFamilyDialog::setIterationParam);

    // The preview starts at the controls' values, also when nothing applies.
    pushC();
    pushView();
    pushIterations();
    settingsIO_->restoreLast();
}

QList<QWidget*> JuliaFamilyDialog::buildGroups()
{
    using namespace JuliaNavigation;
    QList<QWidget*> groups;
    if (traits_.hasC) {
        realSpin = makeDoubleSpin(this, CR_MIN, CR_MAX, 5, 0.01, 0);
        imagSpin = makeDoubleSpin(this, CI_MIN, CI_MAX, 5, 0.01, 0);
        groups << makeGroup(tr("c"), {{tr("Real:"), realSpin}, {tr("Imag:"), imagSpin}});
    }
    xoffSpin = makeDoubleSpin(this, OFFSET_MIN, OFFSET_MAX, 5, traits_.offsetStep, 0);
    yoffSpin = makeDoubleSpin(this, OFFSET_MIN, OFFSET_MAX, 5, traits_.offsetStep, 0);
    zoomSpin = makeDoubleSpin(this, ZOOM_MIN, ZOOM_MAX, 2, 1, 1);
    groups << makeGroup(tr("View"),
        {{tr("X-offset:"), xoffSpin}, {tr("Y-offset:"), yoffSpin}, {tr("Zoom:"), zoomSpin}});
    iterationsSpin = makeIntSpin(this);
    scaleSpin = makeIntSpin(this);
    groups << makeGroup(
        tr("Computation"), {{tr("Iterations:"), iterationsSpin}, {tr("Scale:"), scaleSpin}});
    return groups;
}

void JuliaFamilyDialog::pushC()
{
    // Without c the spin boxes are null, and the widget's c is never set from here.
    if (traits_.hasC)
        widget_->setC(realSpin->value(), imagSpin->value());
}

void JuliaFamilyDialog::pushView()
{
    widget_->setView(xoffSpin->value(), yoffSpin->value(), zoomSpin->value());
}

void JuliaFamilyDialog::pushIterations()
{
    widget_->setIterations(iterationsSpin->value(), static_cast<float>(scaleSpin->value()));
}

void JuliaFamilyDialog::reset() { settingsIO_->selectFirstEntry(); }

void JuliaFamilyDialog::setCParam(double)
{
    pushC();
    settingsChanged();
}

void JuliaFamilyDialog::setViewParam(double)
{
    pushView();
    settingsChanged();
}

void JuliaFamilyDialog::setIterationParam(int)
{
    pushIterations();
    settingsChanged();
}

// Setting xoff first pushes the new xoff with the old yoff and zoom; the preview is whole again
// after the last box, and a box whose value does not change emits nothing.
void JuliaFamilyDialog::setViewParam(double xoff, double yoff, double zoom)
{
    xoffSpin->setValue(xoff);
    yoffSpin->setValue(yoff);
    zoomSpin->setValue(zoom);
}

// A generator without c has null spin boxes, so this returns at once.
void JuliaFamilyDialog::setCParam(double real, double imag)
{
    if (!traits_.hasC)
        return;
    realSpin->setValue(real);
    imagSpin->setValue(imag);
}

// Writes one key:value line per control, then the image keys from writeImageSettings();
// setSettings() reads the same keys back.
QString JuliaFamilyDialog::getSettings() const
{
    QString text;
    QTextStream out(&text);
    out << "iterations:" << iterationsSpin->value() << "\n";
    out << "norm:" << scaleSpin->value() << "\n";
    out << "xoff:" << xoffSpin->value() << "\n";
    out << "yoff:" << yoffSpin->value() << "\n";
    out << "zoom:" << zoomSpin->value() << "\n";
    if (traits_.hasC) {
        out << "c_r:" << realSpin->value() << "\n";
        out << "c_i:" << imagSpin->value() << "\n";
    }
    writeImageSettings(out);
    out.flush();
    return text;
}

bool JuliaFamilyDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Everything is parsed before anything is applied.
    ImageSettings image;
    if (!parseImageSettings(settings, image))
        return false;
    // Each value starts at its control, so a missing key keeps what the dialog shows; unknown keys
    // are skipped, c_r and c_i are skipped without c, and a repeated key takes its last value.
    int iterations = iterationsSpin->value();
    int norm = scaleSpin->value();
    double xoff = xoffSpin->value();
    double yoff = yoffSpin->value();
    double zoom = zoomSpin->value();
    double cr = traits_.hasC ? realSpin->value() : 0;
    double ci = traits_.hasC ? imagSpin->value() : 0;
    for (const KeyValue& pair : settings) {
        const QString& key = pair.first;
        bool ok = true;
        if (key == QLatin1String("iterations"))
            ok = parseInt(pair.second, iterations);
        else if (key == QLatin1String("norm"))
            ok = parseInt(pair.second, norm);
        else if (key == QLatin1String("xoff"))
            ok = parseReal(pair.second, xoff);
        else if (key == QLatin1String("yoff"))
            ok = parseReal(pair.second, yoff);
        else if (key == QLatin1String("zoom"))
            ok = parseReal(pair.second, zoom);
        else if (traits_.hasC && key == QLatin1String("c_r"))
            ok = parseReal(pair.second, cr);
        else if (traits_.hasC && key == QLatin1String("c_i"))
            ok = parseReal(pair.second, ci);
        // One unparsable value rejects the whole list before any control or image setting has
        // changed.
        if (!ok)
            return false;
    }

    // Not-a-number and out-of-range values go to the spin boxes' bounds.
    using namespace JuliaNavigation;
    xoff = clampValue(xoff, OFFSET_MIN, OFFSET_MAX);
    yoff = clampValue(yoff, OFFSET_MIN, OFFSET_MAX);
    zoom = clampValue(zoom, ZOOM_MIN, ZOOM_MAX);
    cr = clampValue(cr, CR_MIN, CR_MAX);
    ci = clampValue(ci, CI_MIN, CI_MAX);

    applyImageSettings(image);
    QList<QObject*> spins {xoffSpin, yoffSpin, zoomSpin, iterationsSpin, scaleSpin};
    if (traits_.hasC)
        spins << realSpin << imagSpin;
    // With signals blocked, setting the boxes one by one neither pushes half-updated values into
    // the preview nor calls settingsChanged() once per box.
    blockSignalsOf(true, spins);
    if (traits_.hasC) {
        realSpin->setValue(cr);
        imagSpin->setValue(ci);
    }
    xoffSpin->setValue(xoff);
    yoffSpin->setValue(yoff);
    zoomSpin->setValue(zoom);
    // iterations and norm are not clamped above, but QSpinBox::setValue holds them to 8..65536:
    // iterations:5 becomes 8.
    iterationsSpin->setValue(iterations);
    scaleSpin->setValue(norm);
    blockSignalsOf(false, spins);

    // The blocked boxes sent nothing, so the preview and the changed-settings state are updated
    // here, once per group.
    if (traits_.hasC) {
        pushC();
        settingsChanged();
    }
    pushView();
    settingsChanged();
    pushIterations();
    settingsChanged();
    return true;
}
