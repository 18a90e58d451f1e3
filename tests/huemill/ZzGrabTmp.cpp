/*
 * Saves screenshots of three dialogs as PNG files into the folder named by GRAB_DIR, and skips
 * itself when that variable is empty, so a normal test run does nothing. Each dialog lives in its
 * own block. It is shown, given one round of event processing so it lays itself out, grabbed, and
 * hidden before it goes out of scope.
 */
#include "huemill/pal_gen/ColorInterpolationDialog.h"
#include "huemill/pal_manip/GradientTintDialog.h"
#include "huemill/pal_manip/TintDialog.h"
#include <QApplication>
#include <QPixmap>
#include <gtest/gtest.h>
static Palette<unsigned int> greys() { return Palette<unsigned int>::createGray256(); }
TEST(ZzGrab, Dialogs)
{
    if (qEnvironmentVariableIsEmpty("GRAB_DIR"))
        GTEST_SKIP();
    QString dir = qgetenv("GRAB_DIR");
    auto shot = [&](QWidget* w, const char* name) {
        w->show();
        QApplication::processEvents();
        w->grab().save(dir + "/" + name + ".png");
        w->hide();
    };
    {
        ColorInterpolationDialog d(nullptr, nullptr, 1024);
        d.tickSelected(2);
        shot(&d, "interp");
    }
    {
        TintDialog d(nullptr, nullptr, greys(), {1, 2});
        shot(&d, "tint");
    }
    {
        GradientTintDialog d(nullptr, nullptr, greys(), {});
        shot(&d, "gradient");
    }
}
