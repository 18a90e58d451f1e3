#pragma once
// A colour gradient edited as ticks: coloured markers on a fixed scale, each
// with the colour model and interpolation function of the stretch to its
// right. A left click selects a tick or inserts one with a random colour,
// dragging moves it between its neighbours, a right click removes it and a
// double click edits its colour; the first and the last tick stay where they
// are. The bar turns its ticks into a palette of any size.
//
// The bar is as wide as its positions, or wider when a tick lies beyond them
// (the ticks of a long palette's selection): every tick has its place on
// the bar and can be picked. A window shows a long bar in a scroll area.

#include <QImage>
#include <QLabel>
#include <QMetaType>
#include <QPoint>

#include <cstddef>
#include <limits>
#include <set>
#include <vector>

#include "utils/palette/Palette.h"

class ColorTicksBar : public QLabel {
    Q_OBJECT
public:
    struct Tick {
        /// On the bar's scale; a list holds its ticks in ascending position order.
        int position;
        /// 0xAARRGGBB; the alpha byte is not used for palettes.
        unsigned int color;
        /// A ColorModel number, for the stretch from this tick to the next.
        int colorModel;
        /// 0 linear, 1 cosine, anything else holds this tick's colour.
        int interpolation;

        bool operator==(const Tick& o) const
        {
            return position == o.position && color == o.color && colorModel == o.colorModel
                && interpolation == o.interpolation;
        }
        bool operator!=(const Tick& o) const { return !(*this == o); }
        /// Ticks compare by position.
        bool operator<(const Tick& o) const { return position < o.position; }
    };

    /// Highest tick position that makePalette takes; positions come from
    /// settings texts, so they are held to 0..maxPosition there.
    static constexpr int maxPosition = 65536;

    ColorTicksBar(
        int scale, int height, int positions, int hitRadius, int marginLeft, int marginRight);

    void setTicks(const std::vector<Tick>& ticks);
    const std::vector<Tick>& getTicks() const { return ticks_; }
    void setOutputSize(int n);
    /// makePalette of the ticks with the output size.
    Palette<unsigned int> getPalette() const;
    /// The palette that the ticks describe on a 256-step scale, stretched to
    /// n entries per 256 steps: entry count is the last tick's end plus one.
    /// At most limit entries are made: the palette stops there (positions and
    /// sizes come from settings texts, so a caller bounds the result).
    static Palette<unsigned int> makePalette(
        const std::vector<Tick>& ticks, int n, size_t limit = std::numeric_limits<size_t>::max());
    /// Index of the tick within the hit radius of (x, y), or -1; with insert,
    /// a miss inserts a tick with a random opaque colour there.
    int pickTick(int x, int y, bool insert);
    void setBackground(unsigned int argb);
    /// The positions the bar shows: those it was made with, or up to and
    /// including its highest tick when that lies beyond them (positions
    /// held to maxPosition).
    int shownPositions() const;
    /// The ticks are drawn either way.
    void setTicksVisible(bool visible);
    void setSelectionModes(bool range, bool toggle);

    int getSelected() const { return selected_; }
    const std::set<int>& getSelection() const { return selection_; }
    const QImage& getImage() const { return image_; }

signals:
    void ticksChanged(const std::vector<ColorTicksBar::Tick>& t);
    void tickSelected(int index);

public slots:
    /// Recolours the selected tick (the colour dialog's live preview).
    void currentColorChanged(QColor color);
    void selectAll();
    void selectNone();
    void selectInvert();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void render();
    void drawMarker(const Tick& tick, bool isSelected);
    bool isTick(int index) const { return index >= 0 && size_t(index) < ticks_.size(); }
    static unsigned int opaqueRgb(const QColor& color);

    QImage image_;
    unsigned int background_ = 0xFF808080u;
    int scale_;
    int marginLeft_, marginRight_;
    int barHeight_;
    int positions_;
    int hitRadius_;
    std::set<int> selection_;
    int selected_ = -1;
    std::vector<Tick> ticks_;
    bool rangeSelect_ = false, toggleSelect_ = false;
    QPoint lastMousePos_;
    bool dragging_ = false;
    size_t outputSize_ = 256;
};

Q_DECLARE_METATYPE(ColorTicksBar::Tick)
Q_DECLARE_METATYPE(std::vector<ColorTicksBar::Tick>)
