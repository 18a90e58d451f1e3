// The combined slider and spin box: construction, keeping the two parts in
// step, and the signal counts of each way to change the value.

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

#include "utils/qt/widgets/QCombinedSliderSpin.h"

namespace {

// The three child widgets, each the first child of its type that findChild returns.
struct Parts {
    QLabel* label;
    QSlider* slider;
    QSpinBox* spin;
};

Parts partsOf(QCombinedSliderSpin& w)
{
    return Parts {w.findChild<QLabel*>(), w.findChild<QSlider*>(), w.findChild<QSpinBox*>()};
}

// Pulls the int argument out of every recorded emission, in the order they came, so the tests can
// compare whole signal sequences.
std::vector<int> valuesOf(const QSignalSpy& spy)
{
    std::vector<int> v;
    for (const QList<QVariant>& args : spy)
        v.push_back(args.at(0).toInt());
    return v;
}

} // namespace

// Argument order as the checks below show: text, minimum, maximum, value, spin step, tick
// interval, parent. Here the spin box steps by 5 while the slider keeps a single step of 1, and
// ticks fall every 50.
TEST(CombinedSliderSpinTest, ConstructionSetsUpBothParts)
{
    QWidget parent;
    auto* w = new QCombinedSliderSpin("Iterations:", 1, 500, 64, 5, 50, &parent);
    EXPECT_EQ(w->parentWidget(), &parent);
    const Parts p = partsOf(*w);
    ASSERT_TRUE(p.label && p.slider && p.spin);
    EXPECT_EQ(p.label->text(), "Iterations:");
    EXPECT_EQ(p.spin->minimum(), 1);
    EXPECT_EQ(p.spin->maximum(), 500);
    EXPECT_EQ(p.spin->value(), 64);
    EXPECT_EQ(p.spin->singleStep(), 5);
    EXPECT_EQ(p.spin->maximumWidth(), 100);
    EXPECT_EQ(p.slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(p.slider->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(p.slider->minimum(), 1);
    EXPECT_EQ(p.slider->maximum(), 500);
    EXPECT_EQ(p.slider->value(), 64);
    EXPECT_EQ(p.slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(p.slider->tickInterval(), 50);
    EXPECT_EQ(p.slider->singleStep(), 1);
    EXPECT_EQ(w->value(), 64);
    ASSERT_NE(w->layout(), nullptr);
    EXPECT_EQ(w->layout()->spacing(), 0);
    EXPECT_EQ(w->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // The spin box's row sits above the slider.
    ASSERT_EQ(w->layout()->count(), 2);
    // The slider is the second layout item; the spin box sits in the first row and is only checked
    // to be a descendant.
    EXPECT_EQ(w->layout()->itemAt(1)->widget(), p.slider);
    EXPECT_TRUE(w->isAncestorOf(p.spin));

    // An initial value of 150 with a maximum of 100 comes out as 100, both in the spin box and in
    // value().
    QCombinedSliderSpin clamped("x", 0, 100, 150, 1, 10, nullptr);
    EXPECT_EQ(partsOf(clamped).spin->value(), 100);
    EXPECT_EQ(clamped.value(), 100);
}

// Changing either part emits valueChanged twice with the same value: once for the part that
// changed and once for the other part following it.
TEST(CombinedSliderSpinTest, EachPartsChangeEmitsTwiceAndTheOtherFollows)
{
    QCombinedSliderSpin w("x", 0, 100, 5, 1, 10, nullptr);
    const Parts p = partsOf(w);
    QSignalSpy spy(&w, &QCombinedSliderSpin::valueChanged);
    p.spin->setValue(7);
    EXPECT_EQ(p.slider->value(), 7);
    EXPECT_EQ(valuesOf(spy), (std::vector<int> {7, 7}));
    spy.clear();
    p.slider->setValue(42);
    EXPECT_EQ(p.spin->value(), 42);
    EXPECT_EQ(w.value(), 42);
    EXPECT_EQ(valuesOf(spy), (std::vector<int> {42, 42}));
}

// Setting the current value emits nothing. A new value emits twice, and 1000 is clamped to 100
// before the two emissions.
TEST(CombinedSliderSpinTest, SetValueEmitsOnlyForANewValue)
{
    QCombinedSliderSpin w("x", 0, 100, 5, 1, 10, nullptr);
    QSignalSpy spy(&w, &QCombinedSliderSpin::valueChanged);
    w.setValue(5);
    EXPECT_EQ(spy.count(), 0);
    w.setValue(9);
    EXPECT_EQ(valuesOf(spy), (std::vector<int> {9, 9}));
    EXPECT_EQ(partsOf(w).spin->value(), 9);
    spy.clear();
    w.setValue(1000);
    EXPECT_EQ(w.value(), 100) << "clamped";
    EXPECT_EQ(valuesOf(spy), (std::vector<int> {100, 100}));
    spy.clear();
    w.blockSignals(true);
    // With the widget's own signals blocked, the value still changes but the spy records nothing.
    w.setValue(3);
    w.blockSignals(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(w.value(), 3);
}

// setRange always ends with one signal of its own, plus two more when the value has to be clamped
// into the new range.
TEST(CombinedSliderSpinTest, SetRangeKeepsTheValueClampedAndAlwaysEmits)
{
    struct Case {
        const char* what;
        int value, min, max;
        int want;
        std::vector<int> signalValues;
    };
    const Case cases[] = {
        // The spin box clamps first and drags the slider along (two), then the
        // closing signal.
        {"below the new range", 5, 10, 20, 10, {10, 10, 10}},
        {"above the new range", 50, 10, 20, 20, {20, 20, 20}},
        {"inside: nothing changes", 15, 10, 20, 15, {15}},
        {"same range", 5, 0, 100, 5, {5}},
    };
    // The third case shows the minimum: 15 already lies in 10..20, so only the closing emission of
    // 15 appears.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCombinedSliderSpin w("x", 0, 100, c.value, 1, 10, nullptr);
        QSignalSpy spy(&w, &QCombinedSliderSpin::valueChanged);
        w.setRange(c.min, c.max);
        const Parts p = partsOf(w);
        EXPECT_EQ(p.spin->value(), c.want);
        EXPECT_EQ(p.slider->value(), c.want);
        EXPECT_EQ(p.spin->minimum(), c.min);
        EXPECT_EQ(p.slider->maximum(), c.max);
        EXPECT_EQ(valuesOf(spy), c.signalValues);
    }
}

// setEnabled reaches the three parts, while the container widget itself stays enabled.
TEST(CombinedSliderSpinTest, SetEnabledAndSetTextReachTheParts)
{
    QCombinedSliderSpin w("x", 0, 100, 5, 1, 10, nullptr);
    const Parts p = partsOf(w);
    w.setEnabled(false);
    EXPECT_FALSE(p.label->isEnabled());
    EXPECT_FALSE(p.slider->isEnabled());
    EXPECT_FALSE(p.spin->isEnabled());
    EXPECT_TRUE(w.isEnabled()) << "the widget itself stays enabled";
    w.setEnabled(true);
    EXPECT_TRUE(p.label->isEnabled() && p.slider->isEnabled() && p.spin->isEnabled());
    w.setText("Zoom:");
    EXPECT_EQ(p.label->text(), "Zoom:");

    // Connected as a check box enables a dialog's control, the widget's own
    // slot is the one that runs (QWidget::setEnabled would disable the whole
    // widget).
    QCheckBox box;
    QObject::connect(&box, &QCheckBox::toggled, &w, &QCombinedSliderSpin::setEnabled);
    // Checking and then unchecking passes true and then false, so the parts end up disabled while
    // the widget remains enabled.
    box.setChecked(true);
    box.setChecked(false);
    EXPECT_FALSE(p.spin->isEnabled());
    EXPECT_FALSE(p.slider->isEnabled());
    EXPECT_TRUE(w.isEnabled());
}
