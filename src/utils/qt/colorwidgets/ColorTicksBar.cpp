/*
 * Holds a sorted list of ticks, draws them as markers over a checkered background into an image
 * shown as the label's pixmap, and turns them into a palette by interpolating between neighbouring
 * ticks. The mouse handlers change ticks_ and selected_ through pickTick, then render, repaint,
 * and emit ticksChanged when the list changed and tickSelected with the picked index. render must
 * follow any change of ticks_, selected_ or the background, because the shown pixmap is rebuilt
 * only there. makePalette is static and reads only its arguments.
 */
#include "utils/qt/colorwidgets/ColorTicksBar.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

// One channel of a random tick colour, 0..255. rand() is reduced to 15 bits
// first: the scale of the formula assumes RAND_MAX 32767, and a larger
// RAND_MAX (2147483647 on Linux) would spill into the neighbouring channels.
int randomChannel() { return int((std::rand() & 0x7FFF) / 32767.0 * 255); }

// Moves each 8-bit channel of 0xAARRGGBB into the high byte of a 16-bit channel and drops the
// alpha: 0xFF3366 gives (0xFF00, 0x3300, 0x6600, 65535).
RGBAColor<unsigned int> tickColor(unsigned int argb)
{
    return RGBAColor<unsigned int>(
        ((argb >> 16) & 0xFF) << 8, ((argb >> 8) & 0xFF) << 8, (argb & 0xFF) << 8, 65535);
}

} // namespace

ColorTicksBar::ColorTicksBar(
    int scale, int height, int positions, int hitRadius, int marginLeft, int marginRight)
    : QLabel(nullptr), scale_(scale), marginLeft_(marginLeft), marginRight_(marginRight),
      barHeight_(height), positions_(positions), hitRadius_(hitRadius)
{
    // Registration lets the Tick types travel through queued signal connections.
    qRegisterMetaType<ColorTicksBar::Tick>();
    qRegisterMetaType<std::vector<ColorTicksBar::Tick>>();
    image_ = QImage(marginLeft + positions * scale + marginRight, height, QImage::Format_RGBA8888);
    // A new image holds undefined pixels: show the empty bar until setTicks.
    render();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorTicksBar::setTicks(const std::vector<Tick>& newTicks)
{
    // Skips the copy when a caller passes getTicks() back in just to redraw.
    if (&newTicks != &ticks_)
        ticks_ = newTicks;
    render();
    repaint();
    emit ticksChanged(ticks_);
}

// A negative size is taken as 0, for which getPalette gives a single entry.
void ColorTicksBar::setOutputSize(int n) { outputSize_ = size_t(std::max(n, 0)); }

Palette<unsigned int> ColorTicksBar::getPalette() const
{
    return makePalette(ticks_, int(outputSize_));
}

Palette<unsigned int> ColorTicksBar::makePalette(
    const std::vector<Tick>& ticks, int n, size_t limit)
{
    Palette<unsigned int> palette;
    // The stretch up to the first tick starts from transparent black, interpolated linearly in
    // model 0. An empty tick list yields this colour as the palette's only entry.
    Color16 previous(0, 0, 0, 0);
    int previousModel = 0;
    int previousInterpolation = 0;
    int64_t previousEnd = 0;
    for (const Tick& tick : ticks) {
        const int position = std::clamp(tick.position, 0, maxPosition);
        // The end index is position * n / 256, truncated: position 128 with n 100 ends at entry
        // 50.
        const int64_t end = int64_t(double(position) * double(n) * 0.00390625);
        const Color16 color = tickColor(tick.color);
        // Ticks that share an end add no entries; only the last of them becomes the start of the
        // next stretch.
        if (end > previousEnd) {
            const ComponentVector a = Color16::toColorModel(previous, previousModel);
            const ComponentVector b = Color16::toColorModel(color, previousModel);
            const int64_t m = end - previousEnd;
            // Both ends are converted into the left tick's model. Entry k takes t from k / m,
            // which runs from 0 up to (m - 1) / m, so the right tick's own colour is left to the
            // next stretch or to the final entry.
            for (int64_t k = 0; k < m; ++k) {
                if (palette.colors.size() >= limit)
                    return palette;
                double t = 0.0;
                if (previousInterpolation == 0)
                    t = double(k) / double(m);
                else if (previousInterpolation == 1)
                    t = 0.5 - 0.5 * std::cos(double(k) / double(m) * 3.141592653589793);
                palette.colors.push_back(
                    Color16::fromColorModel(ComponentVector::interpolate(a, b, t), previousModel));
            }
        }
        previous = color;
        previousModel = tick.colorModel;
        previousInterpolation = tick.interpolation;
        previousEnd = end;
    }
    // The last tick's colour closes the palette: ticks at 0 and 255 with n 256 give 255
    // interpolated entries plus this one, 256 in all.
    if (palette.colors.size() < limit)
        palette.colors.push_back(previous);
    return palette;
}

int ColorTicksBar::pickTick(int x, int y, bool insert)
{
    // The position is x / scale with no left margin taken off. The distance adds the position
    // difference to the vertical pixel distance from the bar's middle.
    const int64_t p = x / scale_;
    const int64_t cy = barHeight_ / 2;
    int best = -1;
    int64_t bestDistance = 0;
    for (size_t i = 0; i < ticks_.size(); ++i) {
        const int64_t distance = std::llabs(p - ticks_[i].position) + std::llabs(y - cy);
        if (distance <= hitRadius_ && (best < 0 || distance < bestDistance)) {
            best = int(i);
            bestDistance = distance;
        }
    }
    if (best < 0 && insert) {
        Tick tick;
        tick.position = int(p);
        const int r = randomChannel();
        const int g = randomChannel();
        const int b = randomChannel();
        tick.color = 0xFF000000u | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
        tick.colorModel = 0;
        tick.interpolation = 0;
        // Inserting before the first tick that lies further right keeps ticks_ in ascending order
        // and puts the new tick after any others at the same position.
        auto at = std::find_if(
            ticks_.begin(), ticks_.end(), [&](const Tick& t) { return t.position > p; });
        const auto inserted = ticks_.insert(at, tick);
        best = int(inserted - ticks_.begin());
    }
    // Any pick, hit or miss, makes the picked tick the only selection.
    selection_.clear();
    selected_ = best;
    if (best >= 0)
        selection_.insert(best);
    return best;
}

void ColorTicksBar::setBackground(unsigned int argb)
{
    background_ = argb;
    render();
    repaint();
}

void ColorTicksBar::setTicksVisible(bool)
{
    render();
    repaint();
}

void ColorTicksBar::setSelectionModes(bool range, bool toggle)
{
    rangeSelect_ = range;
    toggleSelect_ = toggle;
}

int ColorTicksBar::shownPositions() const
{
    int last = 0;
    for (const Tick& tick : ticks_)
        last = std::max(last, std::min(tick.position, maxPosition));
    // A tick beyond the positions gets a whole step of its own, as each
    // entry of a palette strip does: a click on it picks it even when its
    // neighbour is a tick too.
    return last > positions_ ? last + 1 : positions_;
}

void ColorTicksBar::render()
{
    const int width = marginLeft_ + shownPositions() * scale_ + marginRight_;
    if (image_.width() != width)
        image_ = QImage(width, barHeight_, QImage::Format_RGBA8888);
    image_.fill(QColor::fromRgba(background_));
    // Written line by line: a long palette's bar has millions of pixels.
    // Opaque white is 0xFFFFFFFF in any byte order.
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image_.scanLine(y));
        // White falls on 4 by 4 cells whose column and row cell numbers have an odd sum: pixel (5,
        // 1) lies in cell (1, 0) and turns white.
        for (int x = 0; x < image_.width(); ++x)
            if ((x / 4 + y / 4) % 2 == 1)
                line[x] = 0xFFFFFFFFu;
    }
    for (size_t i = 0; i < ticks_.size(); ++i)
        drawMarker(ticks_[i], int(i) == selected_);
    setPixmap(QPixmap::fromImage(image_));
}

void ColorTicksBar::drawMarker(const Tick& tick, bool isSelected)
{
    // Positions may be anything a settings text held: work in 64 bits and
    // leave out markers that lie wholly outside the image.
    const int64_t r = hitRadius_;
    const int64_t x0 = int64_t(scale_) * tick.position;
    const int64_t cy = barHeight_ / 2;
    // With r of 0 or less nothing would be drawn, and a marker whose span from x0 - r to x0 + r
    // misses the image is skipped.
    if (r <= 0 || x0 + r <= 0 || x0 - r >= image_.width())
        return;
    const auto put = [this](int64_t x, int64_t y, QRgb pixel) {
        if (x >= 0 && x < image_.width() && y >= 0 && y < image_.height())
            image_.setPixel(int(x), int(y), pixel);
    };
    // Row j holds 2j + 1 pixels centred on x0, drawn at y1 and at 2r - y1. With r 4 and cy 4, j 0
    // lands on rows 0 and 8 and j 3 on rows 3 and 5; put drops the pixels that fall off the image.
    for (int64_t j = 0; j < r; ++j) {
        const int64_t y1 = cy - r + j;
        const int64_t y2 = 2 * r - y1;
        for (int64_t x = x0 - j; x <= x0 + j; ++x) {
            const bool edge = x == x0 - j || x == x0 + j;
            // The alpha byte is not used: the ticks a palette's selection
            // gives carry none, and would be drawn invisible.
            const QRgb pixel = isSelected && edge ? 0xFF000000u : 0xFF000000u | tick.color;
            put(x, y1, pixel);
            put(x, y2, pixel);
        }
    }
}

unsigned int ColorTicksBar::opaqueRgb(const QColor& color)
{
    return 0xFF000000u | unsigned(color.red()) << 16 | unsigned(color.green()) << 8
        | unsigned(color.blue());
}

void ColorTicksBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        lastMousePos_ = event->pos();
        // The copy shows whether pickTick inserted a tick, so ticksChanged is emitted only then.
        const std::vector<Tick> kept = ticks_;
        const int index = pickTick(event->x(), event->y(), true);
        render();
        repaint();
        if (ticks_ != kept)
            emit ticksChanged(ticks_);
        emit tickSelected(index);
    } else if (event->button() == Qt::RightButton) {
        const int index = pickTick(event->x(), event->y(), false);
        // The first and the last tick stay.
        if (index > 0 && size_t(index) + 1 < ticks_.size()) {
            ticks_.erase(ticks_.begin() + index);
            render();
            repaint();
            emit ticksChanged(ticks_);
        }
        // tickSelected(-1) follows every right click, whether or not a tick was removed.
        emit tickSelected(-1);
    }
    QLabel::mousePressEvent(event);
}

void ColorTicksBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QLabel::mouseReleaseEvent(event);
}

void ColorTicksBar::mouseMoveEvent(QMouseEvent* event)
{
    // Only an interior selected tick moves, so a drag on the first or last tick does nothing.
    if (dragging_ && selected_ > 0 && size_t(selected_) + 1 < ticks_.size()) {
        const int q = (event->x() - marginLeft_) / scale_;
        lastMousePos_ = event->pos();
        const size_t i = size_t(selected_);
        // std::clamp needs its low bound not above its high one. The max guards against neighbours
        // that are out of order, and equal bounds pin the tick in place.
        ticks_[i].position = std::clamp(
            q, ticks_[i - 1].position, std::max(ticks_[i - 1].position, ticks_[i + 1].position));
        render();
        repaint();
        emit tickSelected(selected_);
        emit ticksChanged(ticks_);
    }
    QLabel::mouseMoveEvent(event);
}

void ColorTicksBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        lastMousePos_ = event->pos();
        // Kept so that cancelling the dialog also undoes a tick this double click inserted, along
        // with every live preview colour.
        const std::vector<Tick> kept = ticks_;
        const int index = pickTick(event->x(), event->y(), true);
        emit tickSelected(index);

        const QColor picked
            = Prompts::current().getColor(this, QColor::fromRgb(ticks_[size_t(index)].color),
                QString(), [this](const QColor& c) { currentColorChanged(c); });
        if (picked.isValid()) {
            // The live preview may have been answered with new ticks.
            if (isTick(index))
                ticks_[size_t(index)].color = opaqueRgb(picked);
        } else {
            ticks_ = kept;
        }
        render();
        repaint();
        emit ticksChanged(ticks_);
    }
    // QWidget's default hands the double click to mousePressEvent, so the
    // press logic runs once more at the same point.
    QWidget::mouseDoubleClickEvent(event);
}

void ColorTicksBar::currentColorChanged(QColor color)
{
    // Without a valid selection the ticks stay as they are, yet the bar is redrawn and
    // ticksChanged is still emitted.
    if (isTick(selected_))
        ticks_[size_t(selected_)].color = opaqueRgb(color);
    render();
    repaint();
    emit ticksChanged(ticks_);
}

void ColorTicksBar::selectAll()
{
    selection_.clear();
    selected_ = -1;
    repaint();
}

void ColorTicksBar::selectNone()
{
    selection_.clear();
    selected_ = -1;
    repaint();
}

void ColorTicksBar::selectInvert()
{
    selection_.clear();
    selected_ = -1;
    repaint();
}
