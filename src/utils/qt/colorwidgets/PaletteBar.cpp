/*
 * Draws a palette as a fixed-size QLabel strip: each entry fills a vertical stripe stripeWidth
 * pixels wide, in its colour made opaque, over the widget's background colour. Every change goes
 * through render, which redraws image_ from scratch and hands a pixmap of it to the label.
 * Visibility, mouse clicks and the colour and selection slots all end in render. setPalette makes
 * the stripe count follow the palette's length, and newImage allocates the image before render
 * draws on it. The selection slots keep selection_ and anchor_ up to date, but render draws no
 * selection.
 */
#include "utils/qt/colorwidgets/PaletteBar.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cstring>

#include "utils/image/QColorConvert.h"

PaletteBar::PaletteBar(const Palette<unsigned int>& palette, unsigned height, unsigned count,
    unsigned stripeWidth, unsigned marginLeft, unsigned marginRight)
    : QLabel(nullptr), stripeWidth_(int(stripeWidth)), marginLeft_(int(marginLeft)),
      marginRight_(int(marginRight)), barHeight_(int(height)), count_(int(count))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newImage();
    setPalette(palette);
    // Replaces the size setPalette just set: the widget keeps the count argument's width whatever
    // the palette's length. For example, margins 2 and 2 with 16 stripes of 4 give 2 + 64 + 2 = 68
    // pixels.
    setFixedSize(
        this->marginLeft_ + int(count) * this->stripeWidth_ + this->marginRight_, barHeight_);
}

PaletteBar::PaletteBar(int stripeWidth, int height, int count, int marginLeft, int marginRight)
    : QLabel(nullptr), stripeWidth_(stripeWidth), marginLeft_(marginLeft),
      marginRight_(marginRight), barHeight_(height), count_(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newImage();
    // A new image holds undefined pixels; show the empty strip instead.
    render(palette_);
    setFixedSize(image_.size());
}

void PaletteBar::newImage()
{
    // RGBA8888 stores each pixel as the bytes R, G, B, A in memory order, which is the layout
    // render writes. Margins 0, count 256 and stripes of 3 give a 768-pixel-wide image.
    image_ = QImage(
        marginLeft_ + count_ * stripeWidth_ + marginRight_, barHeight_, QImage::Format_RGBA8888);
}

// palette() here is the widget's QPalette, not the colour palette that this class's setPalette
// overload takes.
QColor PaletteBar::backgroundColor() const { return palette().color(backgroundRole()); }

void PaletteBar::setPalette(const Palette<unsigned int>& palette)
{
    palette_ = palette;
    // render draws at most count_ stripes, so count_ must follow the palette or trailing entries
    // would be cut off.
    count_ = int(palette_.colors.size());
    newImage();
    // render sets the pixmap: the new image's undefined pixels are not
    // converted first.
    setFixedSize(image_.size());
    render(palette_);
    repaint();
}

void PaletteBar::setPaletteVisible(bool visible)
{
    if (visible) {
        render(palette_);
    } else {
        // The copy keeps the entry count, so the hidden strip has the same stripes, each in the
        // background colour.
        Palette<unsigned int> hidden = palette_;
        const QColor bg = backgroundColor();
        const RGBAColor<unsigned int> fill = QColorConvert::fromQColor(bg);
        std::fill(hidden.colors.begin(), hidden.colors.end(), fill);
        render(hidden);
    }
    repaint();
}

void PaletteBar::setSelectionModes(bool range, bool toggle)
{
    rangeSelect_ = range;
    toggleSelect_ = toggle;
}

void PaletteBar::render(const Palette<unsigned int>& palette)
{
    image_.fill(backgroundColor());
    if (image_.height() > 0) {
        // Every row is the same: the first is drawn pixel by pixel in the
        // image's own byte order and copied to the others, as a long
        // palette's strip has millions of pixels.
        auto* first = reinterpret_cast<quint32*>(image_.scanLine(0));
        // Both the palette length and count_ bound the stripes drawn, and x1 clips the last stripe
        // at the image's right edge.
        const int n = std::min(int(palette.colors.size()), count_);
        for (int i = 0; i < n; ++i) {
            const QRgb pixel = QColorConvert::toOpaqueQRgb(palette.colors[size_t(i)]);
            // The bytes are copied into a quint32 rather than shifted into one, so they land in R,
            // G, B, A order on any byte order. Alpha is forced to 0xFF.
            const uchar bytes[4]
                = {uchar(qRed(pixel)), uchar(qGreen(pixel)), uchar(qBlue(pixel)), 0xFF};
            quint32 stored;
            std::memcpy(&stored, bytes, sizeof stored);
            const int x1 = std::min((i + 1) * stripeWidth_, image_.width());
            for (int x = i * stripeWidth_; x < x1; ++x)
                first[x] = stored;
        }
        // For a 768-pixel row this is 3072 bytes, copied from row 0 to each row from 1 to height -
        // 1.
        const size_t rowBytes = size_t(image_.width()) * sizeof(quint32);
        for (int y = 1; y < image_.height(); ++y)
            std::memcpy(image_.scanLine(y), first, rowBytes);
    }
    setPixmap(QPixmap::fromImage(image_));
}

void PaletteBar::mousePressEvent(QMouseEvent* event)
{
    // A left press only redraws the strip; the event still goes on to QLabel.
    if (event->button() == Qt::LeftButton) {
        render(palette_);
        repaint();
    }
    QLabel::mousePressEvent(event);
}

void PaletteBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        render(palette_);
        repaint();
        emit paletteChanged();
    }
    // QWidget's default hands the double click to mousePressEvent.
    QWidget::mouseDoubleClickEvent(event);
}

void PaletteBar::currentColorChanged(QColor color)
{
    // Indices outside the palette, including the default -1, leave the colours untouched, but the
    // strip is still redrawn and the signal still emitted.
    if (editedIndex_ >= 0 && size_t(editedIndex_) < palette_.colors.size())
        palette_.colors[size_t(editedIndex_)] = QColorConvert::fromQColor(color);
    render(palette_);
    repaint();
    emit paletteChanged();
}

void PaletteBar::selectAll()
{
    selection_.clear();
    // Selects indices 0 to size - 1 and drops the range anchor.
    for (int i = 0; i < int(palette_.colors.size()); ++i)
        selection_.insert(i);
    anchor_ = -1;
    render(palette_);
    repaint();
}

void PaletteBar::selectNone()
{
    selection_.clear();
    anchor_ = -1;
    render(palette_);
    repaint();
}

void PaletteBar::selectInvert()
{
    // Collects every palette index not selected now, so any selected index outside the palette is
    // dropped.
    std::set<int> inverted;
    for (int i = 0; i < int(palette_.colors.size()); ++i)
        if (!selection_.count(i))
            inverted.insert(i);
    selection_.swap(inverted);
    anchor_ = -1;
    render(palette_);
    repaint();
}
