#pragma once
// Helpers shared by the palette widget tests.

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "ColorDialogDriver.h"
#include "utils/palette/Palette.h"
#include "utils/qt/colorwidgets/PaletteView.h"

namespace pvtest {

using Pal = Palette<unsigned int>;
using Color = RGBAColor<unsigned int>;

/// A colour from 8-bit channels, as the program stores them (v << 8, opaque).
inline Color rgb8(unsigned r, unsigned g, unsigned b)
{
    return Color(r << 8, g << 8, b << 8, 65535u);
}

inline Pal paletteOf(std::initializer_list<Color> colors)
{
    Pal p;
    p.colors.assign(colors.begin(), colors.end());
    return p;
}

/// The three entries the examples use: (255, 128, 0), (0, 0, 0), (18, 52, 86).
inline Pal threeEntries()
{
    return paletteOf({rgb8(255, 128, 0), rgb8(0, 0, 0), rgb8(18, 52, 86)});
}

/// n distinct entries.
inline Pal distinctEntries(int n)
{
    Pal p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(rgb8(unsigned(i) & 0xFF, unsigned(i * 7) & 0xFF, 200));
    return p;
}

/// The main window's layout: 16 columns of 12 by 12 cells, gaps 2, margins 1.
inline PaletteView* mainWindowView(const Pal& p, QColor background = QColor(40, 50, 60))
{
    return new PaletteView(p, 16, 12, 12, 2, 2, 1, 1, 1, 1, background);
}

/// The centre of cell i in the main window's layout.
inline QPoint cellCentre(int i, int columns = 16)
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
inline QColorDialog* openColorDialog() { return colordialogdriver::visibleColorDialog(); }
using colordialogdriver::whenColorDialogOpens;

} // namespace pvtest
