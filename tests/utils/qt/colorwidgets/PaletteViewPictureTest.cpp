// What the palette grid puts on the screen is exactly the image it rendered.
//
// docs/palette-view.png, the reference picture of the widget, comes from this
// test run on a virtual X display (one command line):
//   HM_PALETTE_VIEW_PNG=$PWD/docs/palette-view.png QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/rel/bin/test_widgets
//   --gtest_filter='PaletteViewPicture.*'

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "PaletteViewTestUtil.h"

using namespace hmtest;
using namespace pvtest;

TEST(PaletteViewPicture, ScreenShowsTheRenderedGrid)
{
    // The main window's view: a 256-entry hue rotation with a few selections.
    PaletteView view(Palette16::createHueRot256(), 16, 12, 12, 2, 2, 1, 1, 1, 1, QColor());
    view.setSelected({0, 20, 21, 22, 37, 53, 100, 101, 102, 103, 119, 135, 200, 255});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(50);

    QImage shot;
    if (QScreen* screen = view.screen())
        shot = screen->grabWindow(view.winId()).toImage();
    const bool fromScreen = !shot.isNull() && shot.size() == view.size();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ASSERT_TRUE(fromScreen) << "an X display must hand back the window's pixels";
    }
    if (!fromScreen)
        shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(224, 224));

    const QImage rendered = view.getImage()->convertToFormat(QImage::Format_ARGB32);
    shot = shot.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRgb(qRed(shot.pixel(x, y)), qGreen(shot.pixel(x, y)), qBlue(shot.pixel(x, y)))
                != qRgb(qRed(rendered.pixel(x, y)), qGreen(rendered.pixel(x, y)),
                    qBlue(rendered.pixel(x, y))))
                ++differing;
    EXPECT_EQ(differing, 0) << "on platform " << QGuiApplication::platformName().toStdString();

    // Spot checks: entry 1 of the hue rotation is (65535, 1535, 0), a selected
    // cell wears a yellow frame, gaps show the window colour.
    EXPECT_EQ(shot.pixel(cellCenter(1)), qRgb(255, 5, 0));
    EXPECT_EQ(shot.pixel(cellCenter(20) - QPoint(6, 6)), qRgb(255, 255, 0));
    const QColor window = view.QWidget::palette().color(view.backgroundRole());
    EXPECT_EQ(shot.pixel(0, 0), qRgb(window.red(), window.green(), window.blue()));

    const QByteArray out = qgetenv("HM_PALETTE_VIEW_PNG");
    if (!out.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    }
}
