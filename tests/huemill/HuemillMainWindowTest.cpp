// The window frame: the fresh start, the image display and its zoom, the
// wheel, the selection modifiers, and windows built one after the other.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "MainWindowFixture.h"
#include "huemill/core/ImageLabel.h"
#include "utils/qt/widgets/Prompts.h"
#include "utils/image/HMImage.h"

namespace {

HMImage* grayIndexedImage(int width, int height)
{
    const size_t stride = size_t((width + 3) & ~3);
    auto* pixels = new unsigned char[stride * size_t(height)];
    std::memset(pixels, 7, stride * size_t(height));
    return new HMImage(
        width, height, HMImage::MODE_INDEXED_8BIT, pixels, Palette<unsigned int>::createGray256());
}

void sendWheel(QWidget* target, QPoint pixelDelta, QPoint angleDelta)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), pixelDelta, angleDelta, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, FreshStartShowsTheGrayPaletteAndNothingElse)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(QDir(documents).exists());
    HuemillMainWindow& w = open();
    EXPECT_EQ(w.size(), QSize(500, 400));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" /  - Huemill"));
    EXPECT_EQ(w.getImage(), nullptr);
    const Palette<unsigned int>& pal = w.getPaletteView()->getPalette();
    ASSERT_EQ(pal.colors.size(), 256u);
    EXPECT_EQ(pal.colors[255], Palette<unsigned int>::createGray256().colors[255]);
    EXPECT_TRUE(w.getSelection().empty());
    EXPECT_FALSE(w.isImageModified() || w.isPaletteModified());
    EXPECT_EQ(w.getScale(), 1.0);
    EXPECT_EQ(w.getMaximumPaletteSize(), 1024);
    EXPECT_FALSE(w.getUndoSystem().canUndo());
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("Ready"));
    // The property panel: Size "256" under Palette, Mode "N/A" under Image.
    const auto trees = w.findChildren<QTreeWidget*>();
    ASSERT_EQ(trees.size(), 1);
    ASSERT_EQ(trees[0]->topLevelItemCount(), 2);
    EXPECT_EQ(trees[0]->topLevelItem(0)->child(3)->text(1), QStringLiteral("256"));
    EXPECT_EQ(trees[0]->topLevelItem(1)->child(3)->text(1), QStringLiteral("N/A"));
    for (const char* off : {"Zoom in (25 %)", "Zoom out (25 %)", "&Normal size", "Undo", "Redo",
             "Clear history", "Save palette", "Cu&t"})
        EXPECT_FALSE(action(QString::fromLatin1(off))->isEnabled()) << off;
    // The documents folder is made, and the settings table in the database.
    ASSERT_TRUE(w.getDatabase().isOpen());
    EXPECT_TRUE(w.getDatabase().tables().contains(QStringLiteral("settings")));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/huemill.db")));
}

TEST_F(MainWindowTest, TwoWindowsOneAfterTheOtherOpenTheirDatabase)
{
    for (int i = 0; i < 2; ++i) {
        HuemillMainWindow& w = open();
        EXPECT_TRUE(w.getDatabase().isOpen()) << i;
        window_.reset();
        EXPECT_FALSE(QSqlDatabase::contains()) << i; // the connection went with the window
    }
}

TEST_F(MainWindowTest, ZoomStepsStopAtTheLimits)
{
    HuemillMainWindow& w = open();
    w.setImage(grayIndexedImage(40, 30), QString(), false, false);
    QAction* in = action(QStringLiteral("Zoom in (25 %)"));
    QAction* out = action(QStringLiteral("Zoom out (25 %)"));
    EXPECT_TRUE(in->isEnabled() && out->isEnabled());
    in->trigger();
    EXPECT_DOUBLE_EQ(w.getScale(), 1.25);
    out->trigger();
    EXPECT_DOUBLE_EQ(w.getScale(), 0.9375); // 0.75, not 1/1.25
    for (int i = 0; i < 30; ++i)
        in->trigger();
    EXPECT_EQ(w.getScale(), 10.0);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_EQ(w.getImageLabel()->size(), QSize(400, 300));
    for (int i = 0; i < 30; ++i)
        out->trigger();
    EXPECT_EQ(w.getScale(), 0.1);
    EXPECT_FALSE(out->isEnabled());
    action(QStringLiteral("&Normal size"))->trigger();
    EXPECT_EQ(w.getScale(), 1.0);
    EXPECT_TRUE(out->isEnabled()); // the actions follow the scale
    EXPECT_TRUE(in->isEnabled());
    // A new image starts at scale 1 again.
    in->trigger();
    w.setImage(grayIndexedImage(8, 8), QString(), false, false);
    EXPECT_EQ(w.getScale(), 1.0);
}

TEST_F(MainWindowTest, AHugeImageIsShownAndZoomsOutButNotInPastTheBudget)
{
    // 10,000 x 10,000 is twice the budget at scale 1: every zoom out is
    // taken, by the action and by the wheel, and "Zoom in" stays disabled
    // until its next step fits the budget again.
    HuemillMainWindow& w = open();
    w.setImage(grayIndexedImage(10000, 10000), QString(), false, false);
    QAction* in = action(QStringLiteral("Zoom in (25 %)"));
    QAction* out = action(QStringLiteral("Zoom out (25 %)"));
    EXPECT_EQ(w.getScale(), 1.0);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    in->trigger();
    EXPECT_EQ(w.getScale(), 1.0);
    out->trigger();
    EXPECT_DOUBLE_EQ(w.getScale(), 0.75);
    EXPECT_EQ(w.getImageLabel()->size(), QSize(7500, 7500));
    // 0.75 -> 0.5625 -> 0.421875: the next step in, 0.52734375, is still
    // beyond 50 MP; one more step out and it fits.
    const double scales[] = {0.5625, 0.421875, 0.31640625};
    const bool inEnabled[] = {false, false, true};
    for (size_t i = 0; i < std::size(scales); ++i) {
        out->trigger();
        EXPECT_DOUBLE_EQ(w.getScale(), scales[i]);
        EXPECT_EQ(in->isEnabled(), inEnabled[i]) << "at " << scales[i];
    }
    in->trigger();
    EXPECT_DOUBLE_EQ(w.getScale(), 0.3955078125);
    EXPECT_TRUE(in->isEnabled()); // 0.494384765625 x is 49.4 MP
    in->trigger();
    EXPECT_DOUBLE_EQ(w.getScale(), 0.494384765625);
    EXPECT_FALSE(in->isEnabled());
    // The wheel zooms out of a huge image too.
    action(QStringLiteral("&Normal size"))->trigger();
    sendWheel(const_cast<ImageLabel*>(w.getImageLabel()), QPoint(), QPoint(0, -120));
    EXPECT_DOUBLE_EQ(w.getScale(), 1.0 / 1.2);
    EXPECT_EQ(w.getImageLabel()->size(), QSize(8333, 8333));
    w.zoomChanged(-2.0); // two notches back: 1/2.4 of it
    EXPECT_DOUBLE_EQ(w.getScale(), 1.0 / 1.2 / 2.4);
}

TEST_F(MainWindowTest, ZoomInStopsAtTheLastStepWithinTheBudget)
{
    struct Case {
        int width, height;
        double last; // the scale at which "Zoom in" turns disabled
    };
    const Case cases[] = {
        // 6.25 MP: 7.45 x is 46.6 MP, the next step 9.31 x would be 58 MP.
        {2500, 2500, std::pow(1.25, 9)},
        // 4.4 MP: the step from 9.31 x is cut to 10 x, 44 MP, which fits.
        {2000, 2200, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        HuemillMainWindow& w = open();
        w.setImage(grayIndexedImage(c.width, c.height), QString(), false, false);
        QAction* in = action(QStringLiteral("Zoom in (25 %)"));
        for (int i = 0; i < 40 && in->isEnabled(); ++i)
            in->trigger();
        EXPECT_FALSE(in->isEnabled());
        EXPECT_DOUBLE_EQ(w.getScale(), c.last);
        in->trigger(); // a trigger anyway (a shortcut) changes nothing
        EXPECT_DOUBLE_EQ(w.getScale(), c.last);
        action(QStringLiteral("Zoom out (25 %)"))->trigger();
        EXPECT_TRUE(in->isEnabled());
        window_.reset(); // one window, and one settings connection, at a time
    }
}

TEST_F(MainWindowTest, ZoomKeepsThePointInTheMiddleOfTheViewInTheMiddle)
{
    HuemillMainWindow& w = open();
    w.resize(900, 700);
    w.show();
    QCoreApplication::processEvents();
    w.setImage(grayIndexedImage(1000, 800), QString(), false, false);
    QScrollArea* area = nullptr;
    for (QScrollArea* a : w.findChildren<QScrollArea*>())
        if (a->widget() == w.getImageLabel())
            area = a;
    ASSERT_NE(area, nullptr);
    QScrollBar* bars[] = {area->horizontalScrollBar(), area->verticalScrollBar()};
    for (QScrollBar* bar : bars) {
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum() / 3);
    }
    // The image point in the middle of the view, at scale 1.
    const auto middle = [&bars](int i) { return bars[i]->value() + bars[i]->pageStep() / 2.0; };
    const double before[] = {middle(0), middle(1)};
    struct Step {
        const char* action;
        double scale;
    };
    for (const Step& step : {Step {"Zoom in (25 %)", 1.25}, Step {"Zoom out (25 %)", 0.9375}}) {
        SCOPED_TRACE(step.action);
        action(QString::fromLatin1(step.action))->trigger();
        const double factor = step.scale;
        ASSERT_DOUBLE_EQ(w.getScale(), factor);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(middle(i) / factor, before[i], 2.0) << (i ? "vertical" : "horizontal");
    }
}

TEST_F(MainWindowTest, PixelBudgetRefusesZoomsOfHugeImages)
{
    // 5000 x 5000 at scale 2 is exactly at the budget; 2.5 is beyond it.
    EXPECT_TRUE(HuemillMainWindow::withinPixelBudget(5000, 5000, 2.0));
    EXPECT_FALSE(HuemillMainWindow::withinPixelBudget(5000, 5000, 2.5));
    // 10,000 x 10,000 is refused both ways; only 0.5 and below pass.
    EXPECT_FALSE(HuemillMainWindow::withinPixelBudget(10000, 10000, 1.25));
    EXPECT_FALSE(HuemillMainWindow::withinPixelBudget(10000, 10000, 0.75));
    EXPECT_TRUE(HuemillMainWindow::withinPixelBudget(10000, 10000, 0.5));
    // The pixel count is taken in 64 bits: 50,000 x 50,000 pixels would wrap
    // around in 32 bits to a count that the budget lets through.
    EXPECT_FALSE(HuemillMainWindow::withinPixelBudget(50000, 50000, 0.1));
    EXPECT_FALSE(HuemillMainWindow::withinPixelBudget(65536, 65537, 1.0));
}

TEST_F(MainWindowTest, WheelZoomsByNotchesAndTouchpadsByTheirAngle)
{
    HuemillMainWindow& w = open();
    w.setImage(grayIndexedImage(40, 30), QString(), false, false);
    QWidget* label = const_cast<ImageLabel*>(w.getImageLabel());
    sendWheel(label, QPoint(), QPoint(0, 120));
    EXPECT_DOUBLE_EQ(w.getScale(), 1.2);
    sendWheel(label, QPoint(), QPoint(0, -120));
    EXPECT_DOUBLE_EQ(w.getScale(), 1.0);
    // A touchpad sends 5 pixels and a twelfth of a notch: the angle counts.
    sendWheel(label, QPoint(0, 5), QPoint(0, 10));
    EXPECT_NEAR(w.getScale(), std::pow(1.2, 1.0 / 12), 1e-12);
    // Part of a notch backwards zooms out a little, not far in.
    action(QStringLiteral("&Normal size"))->trigger();
    sendWheel(label, QPoint(), QPoint(0, -60));
    EXPECT_NEAR(w.getScale(), 1.0 / std::sqrt(1.2), 1e-12);
    // A pixel delta alone still zooms by val x 1.2.
    action(QStringLiteral("&Normal size"))->trigger();
    sendWheel(label, QPoint(0, 5), QPoint());
    EXPECT_DOUBLE_EQ(w.getScale(), 6.0);
    // No delta: nothing changes, and the event is taken all the same.
    QWheelEvent none(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    none.ignore();
    QApplication::sendEvent(label, &none);
    EXPECT_TRUE(none.isAccepted());
    EXPECT_DOUBLE_EQ(w.getScale(), 6.0);
}

TEST_F(MainWindowTest, WheelStepsPreferTheAngleDelta)
{
    struct Case {
        QPoint angle;
        QPoint pixel;
        double steps;
    };
    const Case cases[] = {{QPoint(0, 120), QPoint(), 1.0}, {QPoint(0, -240), QPoint(), -2.0},
        {QPoint(0, 15), QPoint(0, 3), 0.125}, {QPoint(), QPoint(0, 5), 5.0},
        {QPoint(30, 0), QPoint(4, 0), 0.0}, {QPoint(), QPoint(), 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ImageLabel::wheelSteps(c.angle, c.pixel), c.steps)
            << c.angle.y() << " " << c.pixel.y();
}

TEST_F(MainWindowTest, ShiftSelectsARangeAndControlTogglesCells)
{
    HuemillMainWindow& w = open();
    const PaletteView* view = w.getPaletteView();
    clickCell(view, 1, 0);
    QTest::keyPress(&w, Qt::Key_Shift);
    EXPECT_TRUE(w.isShiftPressed());
    clickCell(view, 4, 0);
    EXPECT_EQ(view->getSelection(), (std::set<int> {1, 2, 3, 4}));
    QTest::keyRelease(&w, Qt::Key_Shift);
    QTest::keyPress(&w, Qt::Key_Control);
    clickCell(view, 2, 0);
    EXPECT_EQ(view->getSelection(), (std::set<int> {1, 3, 4}));
    QTest::keyPress(&w, Qt::Key_A); // another key re-sends the flags unchanged
    EXPECT_TRUE(w.isControlPressed());
    QTest::keyRelease(&w, Qt::Key_Control);
    EXPECT_FALSE(w.isControlPressed());
    clickCell(view, 8, 0);
    EXPECT_EQ(view->getSelection(), (std::set<int> {8}));
}

TEST_F(MainWindowTest, LosingActivationForgetsHeldModifiers)
{
    // Control pressed for Ctrl+E, then released while the dialog it opened is
    // active: the window never sees the release.
    HuemillMainWindow& w = open();
    QTest::keyPress(&w, Qt::Key_Control);
    QTest::keyPress(&w, Qt::Key_Shift);
    ASSERT_TRUE(w.isControlPressed() && w.isShiftPressed());
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(&w, &deactivate); // the window is not the active one
    EXPECT_FALSE(w.isControlPressed());
    EXPECT_FALSE(w.isShiftPressed());
    clickCell(w.getPaletteView(), 3, 0);
    clickCell(w.getPaletteView(), 5, 0);
    EXPECT_EQ(w.getPaletteView()->getSelection(), (std::set<int> {5}));
}

TEST_F(MainWindowTest, ClicksOnTheImageAreSwallowed)
{
    HuemillMainWindow& w = open();
    w.setImage(grayIndexedImage(40, 30), QString(), false, false);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.ignore();
    QApplication::sendEvent(const_cast<ImageLabel*>(w.getImageLabel()), &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(MainWindowTest, DocumentsAsAFileGivesOneDatabaseError)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFile file(documents);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    using hmtest::ScriptedPrompts;
    prompts_.answer(ScriptedPrompts::button(hmtest::PromptKind::Warning, QMessageBox::Ok));
    HuemillMainWindow& w = open();
    ASSERT_EQ(prompts_.prompts.size(), 1u);
    EXPECT_EQ(prompts_.prompts[0].kind, hmtest::PromptKind::Warning);
    EXPECT_EQ(prompts_.prompts[0].title, QStringLiteral("Database error"));
    EXPECT_EQ(prompts_.prompts[0].text,
        QStringLiteral("Could not open database.\nSaving to the database will be not possible."));
    EXPECT_EQ(prompts_.prompts[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(prompts_.prompts[0].parent, &w);
    EXPECT_FALSE(w.getDatabase().isOpen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" /  - Huemill"));
}

TEST_F(MainWindowTest, MissingDriverGivesOneBox)
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        QCoreApplication::setLibraryPaths(paths);
        GTEST_SKIP() << "the SQLite driver was loaded earlier in this process";
    }
    using hmtest::ScriptedPrompts;
    prompts_.answer(ScriptedPrompts::button(hmtest::PromptKind::Warning, QMessageBox::Ok));
    HuemillMainWindow& w = open();
    QCoreApplication::setLibraryPaths(paths);
    ASSERT_EQ(prompts_.prompts.size(), 1u);
    EXPECT_EQ(prompts_.prompts[0].title, QStringLiteral("Missing database driver"));
    EXPECT_EQ(prompts_.prompts[0].text,
        QStringLiteral("An SQLite driver was not found.\nSaving to the database will be not "
                       "possible."));
    EXPECT_FALSE(w.getDatabase().isValid());
    EXPECT_EQ(w.getPaletteView()->getPalette().colors.size(), 256u);
}
