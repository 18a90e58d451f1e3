#pragma once
// Helpers of the palette view tests: the main window's layout, its signals
// and the clipboard. Palettes come from support/PaletteBuilders.h.

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "support/ColorDialogDriver.h"
#include "support/PaletteBuilders.h"
#include "utils/qt/colorwidgets/PaletteView.h"

namespace pvtest {

/// The main window's layout: 16 columns of 12 by 12 cells, gaps 2, margins 1.
inline PaletteView* mainWindowView(const Palette16& p, QColor background = QColor(40, 50, 60))
{
    return new PaletteView(p, 16, 12, 12, 2, 2, 1, 1, 1, 1, background);
}

/// Expects the colour's four channels to be want's.
inline void expectColor(const Color16& c, const Color16& want, const char* what)
{
    EXPECT_EQ(c.r, want.r) << what;
    EXPECT_EQ(c.g, want.g) << what;
    EXPECT_EQ(c.b, want.b) << what;
    EXPECT_EQ(c.a, want.a) << what;
}

/// Expects the palette to hold exactly these colours, in this order.
inline void expectColors(const Palette16& p, std::initializer_list<Color16> want)
{
    ASSERT_EQ(p.colors.size(), want.size());
    size_t i = 0;
    for (const Color16& w : want) {
        expectColor(p.colors[i], w, ("entry " + std::to_string(i)).c_str());
        ++i;
    }
}

/// The centre of cell i in the main window's layout.
inline QPoint cellCenter(int i, int columns = 16)
{
    return QPoint(1 + (i % columns) * 14 + 6, 1 + (i / columns) * 14 + 6);
}

/// Records both signals of a view in the order they come.
struct SignalLog {
    std::vector<std::string> events;
    explicit SignalLog(PaletteView& v)
    {
        QObject::connect(
            &v, &PaletteView::selectionChanged, &v, [this] { events.push_back("sel"); });
        QObject::connect(&v, &PaletteView::paletteChanged, &v, [this] { events.push_back("pal"); });
    }
    using Events = std::vector<std::string>;
};

inline void clearClipboard() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

// The modal colour dialog is driven by the shared driver of the widget tests.
inline QColorDialog* openColorDialog() { return hmtest::visibleColorDialog(); }
using hmtest::whenColorDialogOpens;

} // namespace pvtest
