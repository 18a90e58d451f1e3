#include "utils/qt/colorwidgets/PaletteBar.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cstring>

#include "utils/image/QColorConvert.h"

PaletteBar::PaletteBar(const Palette<unsigned int>& palette, unsigned height, unsigned count,
    unsigned stripeWidth, unsigned marginLeft, unsigned marginRight)
    : QLabel(nullptr), stripeWidth(int(stripeWidth)), marginLeft(int(marginLeft)),
      marginRight(int(marginRight)), barHeight(int(height)), count(int(count))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newImage();
    setPalette(palette);
    setFixedSize(this->marginLeft + int(count) * this->stripeWidth + this->marginRight, barHeight);
}

PaletteBar::PaletteBar(int stripeWidth, int height, int count, int marginLeft, int marginRight)
    : QLabel(nullptr), stripeWidth(stripeWidth), marginLeft(marginLeft), marginRight(marginRight),
      barHeight(height), count(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newImage();
    // A new image holds undefined pixels; show the empty strip instead.
    render(myPalette);
    setFixedSize(image.size());
}

void PaletteBar::newImage()
{
    image = QImage(
        marginLeft + count * stripeWidth + marginRight, barHeight, QImage::Format_RGBA8888);
}

QColor PaletteBar::backgroundColor() const { return palette().color(backgroundRole()); }

void PaletteBar::setPalette(const Palette<unsigned int>& palette)
{
    myPalette = palette;
    count = int(myPalette.colors.size());
    newImage();
    // render sets the pixmap: the new image's undefined pixels are not
    // converted first.
    setFixedSize(image.size());
    render(myPalette);
    repaint();
}

void PaletteBar::setPaletteVisible(bool visible)
{
    if (visible) {
        render(myPalette);
    } else {
        Palette<unsigned int> hidden = myPalette;
        const QColor bg = backgroundColor();
        const RGBAColor<unsigned int> fill = QColorConvert::fromQColor(bg);
        std::fill(hidden.colors.begin(), hidden.colors.end(), fill);
        render(hidden);
    }
    repaint();
}

void PaletteBar::setSelectionModes(bool range, bool toggle)
{
    rangeSelect = range;
    toggleSelect = toggle;
}

void PaletteBar::render(const Palette<unsigned int>& palette)
{
    image.fill(backgroundColor());
    if (image.height() > 0) {
        // Every row is the same: the first is drawn pixel by pixel in the
        // image's own byte order and copied to the others, as a long
        // palette's strip has millions of pixels.
        auto* first = reinterpret_cast<quint32*>(image.scanLine(0));
        const int n = std::min(int(palette.colors.size()), count);
        for (int i = 0; i < n; ++i) {
            const QRgb pixel = QColorConvert::toOpaqueQRgb(palette.colors[size_t(i)]);
            const uchar bytes[4]
                = {uchar(qRed(pixel)), uchar(qGreen(pixel)), uchar(qBlue(pixel)), 0xFF};
            quint32 stored;
            std::memcpy(&stored, bytes, sizeof stored);
            const int x1 = std::min((i + 1) * stripeWidth, image.width());
            for (int x = i * stripeWidth; x < x1; ++x)
                first[x] = stored;
        }
        const size_t rowBytes = size_t(image.width()) * sizeof(quint32);
        for (int y = 1; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), first, rowBytes);
    }
    setPixmap(QPixmap::fromImage(image));
}

void PaletteBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        render(myPalette);
        repaint();
    }
    QLabel::mousePressEvent(event);
}

void PaletteBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        render(myPalette);
        repaint();
        emit paletteChanged();
    }
    // QWidget's default hands the double click to mousePressEvent.
    QWidget::mouseDoubleClickEvent(event);
}

void PaletteBar::currentColorChanged(QColor color)
{
    if (editedIndex >= 0 && size_t(editedIndex) < myPalette.colors.size())
        myPalette.colors[size_t(editedIndex)] = QColorConvert::fromQColor(color);
    render(myPalette);
    repaint();
    emit paletteChanged();
}

void PaletteBar::selectAll()
{
    selection.clear();
    for (int i = 0; i < int(myPalette.colors.size()); ++i)
        selection.insert(i);
    anchor = -1;
    render(myPalette);
    repaint();
}

void PaletteBar::selectNone()
{
    selection.clear();
    anchor = -1;
    render(myPalette);
    repaint();
}

void PaletteBar::selectInvert()
{
    std::set<int> inverted;
    for (int i = 0; i < int(myPalette.colors.size()); ++i)
        if (!selection.count(i))
            inverted.insert(i);
    selection.swap(inverted);
    anchor = -1;
    render(myPalette);
    repaint();
}
