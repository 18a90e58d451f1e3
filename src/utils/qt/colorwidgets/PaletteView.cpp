#include "utils/qt/colorwidgets/PaletteView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTextStream>

#include <algorithm>
#include <climits>

#include "utils/image/QColorConvert.h"
#include "utils/qt/colorwidgets/PaletteTextFormat.h"
#include "utils/qt/widgets/Prompts.h"

namespace {

using Color = RGBAColor<unsigned int>;

// Entries from this index up are left out of the clipboard text.
const unsigned int CLIPBOARD_TEXT_LIMIT = 262140;

// Opaque yellow frame around selected cells.
const QRgb SELECTION_FRAME = 0xFFFFFF00u;

qint64 clampToInt(qint64 v) { return std::max<qint64>(0, std::min<qint64>(v, INT_MAX)); }

// The largest image a view draws, in pixels (256 MiB of RGBA; the view also
// keeps a pixmap copy). Cell sizes and gaps come from spin boxes and
// settings texts, and every step renders again: a larger grid gives a null
// image instead of an allocation of up to 2 GB.
const qint64 MAX_IMAGE_PIXELS = qint64(1) << 26;

// Fills a rectangle of an RGBA8888 image, clipped to the image.
void fillRect(QImage& img, qint64 x0, qint64 y0, qint64 w, qint64 h, QRgb px)
{
    const qint64 x1 = std::min<qint64>(x0 + w, img.width());
    const qint64 y1 = std::min<qint64>(y0 + h, img.height());
    x0 = std::max<qint64>(x0, 0);
    y0 = std::max<qint64>(y0, 0);
    const uchar bytes[4]
        = {uchar(qRed(px)), uchar(qGreen(px)), uchar(qBlue(px)), uchar(qAlpha(px))};
    for (qint64 y = y0; y < y1; ++y) {
        uchar* line = img.scanLine(int(y));
        for (qint64 x = x0; x < x1; ++x)
            std::copy(bytes, bytes + 4, line + 4 * x);
    }
}

bool inPalette(int index, const Palette<unsigned int>& palette)
{
    return index >= 0 && size_t(index) < palette.colors.size();
}

} // namespace

PaletteView::PaletteView(const Palette<unsigned int>& palette, int columns, int cellWidth,
    int cellHeight, int vGap, int hGap, int marginTop, int marginRight, int marginBottom,
    int marginLeft, QColor background)
    : myPalette(palette)
{
    init(columns, cellWidth, cellHeight, vGap, hGap, marginTop, marginRight, marginBottom,
        marginLeft, background);
}

PaletteView::PaletteView(int columns, int cellWidth, int cellHeight, int vGap, int hGap,
    int marginTop, int marginRight, int marginBottom, int marginLeft, QColor background)
{
    init(columns, cellWidth, cellHeight, vGap, hGap, marginTop, marginRight, marginBottom,
        marginLeft, background);
}

PaletteView::~PaletteView() = default;

void PaletteView::init(int columns, int cellWidth, int cellHeight, int vGap, int hGap,
    int marginTop, int marginRight, int marginBottom, int marginLeft, QColor background)
{
    this->background = background.isValid() ? background : widgetBackground();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setColumns(columns, false);
    // Gaps first, so that the cell size is checked against the final gaps.
    this->vGap = vGap;
    this->hGap = hGap;
    setCellSize(cellWidth, cellHeight, false);
    setMargins(marginTop, marginRight, marginBottom, marginLeft, false);
    render();
    repaint();
}

QColor PaletteView::widgetBackground() const { return QWidget::palette().color(backgroundRole()); }

// ---------------------------------------------------------------- state

void PaletteView::setPalette(const Palette<unsigned int>& palette)
{
    myPalette = palette;
    render();
    repaint();
}

std::vector<int> PaletteView::getSelectedSorted() const
{
    return std::vector<int>(mySelection.begin(), mySelection.end());
}

void PaletteView::setSelectionModes(bool rangeSelect, bool toggleSelect)
{
    this->rangeSelect = rangeSelect;
    this->toggleSelect = toggleSelect;
}

void PaletteView::setMaxPaletteSize(int size)
{
    maxPaletteSize = size;
    const size_t limit = size_t(std::max(size, 0));
    if (limit < myPalette.colors.size()) {
        myPalette.colors.resize(limit);
        render();
    }
}

void PaletteView::setBackground(const QColor& colour)
{
    background = colour;
    render();
}

void PaletteView::setColumns(int columns, bool render)
{
    this->columns = std::max(columns, 1);
    if (render)
        this->render();
}

void PaletteView::setCellSize(int width, int height, bool render)
{
    // The hit test divides by cell size plus gap.
    cellWidth = width + hGap >= 1 ? width : 1 - hGap;
    cellHeight = height + vGap >= 1 ? height : 1 - vGap;
    if (render)
        this->render();
}

void PaletteView::setSpacing(int vGap, int hGap, bool render)
{
    this->vGap = cellHeight + vGap >= 1 ? vGap : 1 - cellHeight;
    this->hGap = cellWidth + hGap >= 1 ? hGap : 1 - cellWidth;
    if (render)
        this->render();
}

void PaletteView::setMargins(int top, int right, int bottom, int left, bool render)
{
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
    marginLeft = left;
    if (render)
        this->render();
}

void PaletteView::setPaletteVisible(bool visible)
{
    if (visible) {
        render(myPalette);
    } else {
        const QColor bg = widgetBackground();
        Palette<unsigned int> placeholder;
        placeholder.colors.assign(256, QColorConvert::fromQColor(bg));
        render(placeholder);
    }
    repaint();
}

void PaletteView::setTextFormat(
    const QString& header, const QString& entry, const QString& divider, const QString& footer)
{
    textHeader = header;
    textEntry = entry;
    textDivider = divider;
    textFooter = footer;
}

void PaletteView::getTextFormat(
    QString& header, QString& entry, QString& divider, QString& footer) const
{
    header = textHeader;
    entry = textEntry;
    divider = textDivider;
    footer = textFooter;
}

// ---------------------------------------------------------------- drawing

void PaletteView::render(const Palette<unsigned int>& palette)
{
    const qint64 n = qint64(palette.colors.size());
    const qint64 cols = columns;
    const qint64 rows = (n + cols - 1) / cols;
    const qint64 width
        = clampToInt(qint64(marginLeft) + cols * cellWidth + (cols - 1) * hGap + marginRight);
    const qint64 height
        = clampToInt(qint64(marginTop) + rows * cellHeight + (rows - 1) * vGap + marginBottom);

    if (width * height > MAX_IMAGE_PIXELS)
        image.reset(new QImage());
    else
        image.reset(new QImage(int(width), int(height), QImage::Format_RGBA8888));
    if (!image->isNull()) {
        image->fill(background);
        const qint64 stepX = qint64(cellWidth) + hGap;
        const qint64 stepY = qint64(cellHeight) + vGap;
        for (qint64 i = 0; i < n; ++i) {
            const qint64 x = (i % cols) * stepX + marginLeft;
            const qint64 y = (i / cols) * stepY + marginTop;
            fillRect(*image, x, y, cellWidth, cellHeight,
                QColorConvert::toOpaqueQRgb(palette.colors[size_t(i)]));
            if (mySelection.count(int(i)) != 0) {
                fillRect(*image, x, y, cellWidth, 1, SELECTION_FRAME);
                fillRect(*image, x, y + cellHeight - 1, cellWidth, 1, SELECTION_FRAME);
                fillRect(*image, x, y, 1, cellHeight, SELECTION_FRAME);
                fillRect(*image, x + cellWidth - 1, y, 1, cellHeight, SELECTION_FRAME);
            }
        }
    }
    setPixmap(image->isNull() ? QPixmap() : QPixmap::fromImage(*image));
    setFixedHeight(int(height));
    setFixedWidth(int(width));
}

// ---------------------------------------------------------------- mouse

int PaletteView::hitTest(const QPoint& pos) const
{
    const int column = pos.x() / (cellWidth + hGap);
    const int row = pos.y() / (cellHeight + vGap);
    return row * columns + column;
}

void PaletteView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int d = hitTest(event->pos());
        const bool wasSelected = mySelection.count(d) != 0;
        if (rangeSelect && anchor >= 0) {
            const int from = std::min(anchor, d), to = std::max(anchor, d);
            for (int i = from; i <= to; ++i) {
                if (wasSelected)
                    mySelection.erase(i);
                else
                    mySelection.insert(i);
            }
            anchor = d;
        } else if (toggleSelect) {
            if (wasSelected)
                mySelection.erase(d);
            else
                mySelection.insert(d);
            anchor = d;
        } else {
            anchor = -1;
            mySelection.clear();
            if (!wasSelected) {
                mySelection.insert(d);
                anchor = d;
            }
        }
        emit selectionChanged();
        render();
        repaint();
    }
    QLabel::mousePressEvent(event);
}

void PaletteView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int d = hitTest(event->pos());
        if (!inPalette(d, myPalette))
            return;
        const Palette<unsigned int> kept = myPalette;
        QColor chosen;
        if (runColorDialog(QColorConvert::toQColor(myPalette.colors[size_t(d)]), chosen)) {
            if (inPalette(d, myPalette))
                myPalette.colors[size_t(d)] = QColorConvert::fromQColor(chosen);
        } else {
            myPalette = kept;
        }
        render();
        repaint();
        emit selectionChanged();
        emit paletteChanged();
    }
    // QWidget's default hands the double click to mousePressEvent, so the
    // click logic runs once more on the same cell.
    QWidget::mouseDoubleClickEvent(event);
}

bool PaletteView::runColorDialog(const QColor& initial, QColor& chosen)
{
    const QColor picked = Prompts::current().getColor(
        this, initial, QString(), [this](const QColor& c) { currentColorChanged(c); });
    if (!picked.isValid())
        return false;
    chosen = picked;
    return true;
}

// ---------------------------------------------------------------- slots

void PaletteView::setPaletteSize(size_t size)
{
    myPalette.colors.resize(size, fillColor);
    render();
}

void PaletteView::currentColorChanged(QColor color)
{
    const Color c = QColorConvert::fromQColor(color);
    for (int i : mySelection)
        if (inPalette(i, myPalette))
            myPalette.colors[size_t(i)] = c;
    render();
    repaint();
    emit paletteChanged();
}

bool PaletteView::edit()
{
    if (mySelection.empty())
        return false;
    const Palette<unsigned int> kept = myPalette;
    // The dialog starts from the lowest selected entry that exists; with none,
    // from the fill colour.
    QColor initial = QColorConvert::toQColor(fillColor);
    for (int i : mySelection) {
        if (inPalette(i, myPalette)) {
            initial = QColorConvert::toQColor(myPalette.colors[size_t(i)]);
            break;
        }
    }
    QColor chosen;
    if (runColorDialog(initial, chosen)) {
        const Color c = QColorConvert::fromQColor(chosen);
        for (int i : mySelection)
            if (inPalette(i, myPalette))
                myPalette.colors[size_t(i)] = c;
    } else {
        myPalette = kept;
    }
    render();
    repaint();
    emit paletteChanged();
    return true;
}

bool PaletteView::cut_remove(bool copy2clipboard)
{
    if (mySelection.empty())
        return false;
    if (copy2clipboard)
        copy();
    const size_t oldSize = myPalette.colors.size();
    std::vector<Color> kept;
    kept.reserve(oldSize);
    for (size_t i = 0; i < oldSize; ++i)
        if (mySelection.count(int(i)) == 0)
            kept.push_back(myPalette.colors[i]);
    mySelection.clear();
    if (fixedSize)
        kept.resize(oldSize, fillColor);
    myPalette.colors.swap(kept);
    render();
    emit selectionChanged();
    emit paletteChanged();
    return true;
}

bool PaletteView::cut_toBackground()
{
    if (mySelection.empty())
        return false;
    copy();
    for (int i : mySelection)
        if (inPalette(i, myPalette))
            myPalette.colors[size_t(i)] = fillColor;
    mySelection.clear();
    emit selectionChanged();
    render();
    emit paletteChanged();
    return true;
}

bool PaletteView::deleteA()
{
    if (!cut_remove(false))
        return false;
    mySelection.clear();
    emit selectionChanged();
    emit paletteChanged();
    return true;
}

void PaletteView::selectAll()
{
    mySelection.clear();
    for (size_t i = 0; i < myPalette.colors.size(); ++i)
        mySelection.insert(mySelection.end(), int(i));
    anchor = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::selectNone()
{
    mySelection.clear();
    anchor = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::selectInvert()
{
    std::set<int> inverted;
    for (size_t i = 0; i < myPalette.colors.size(); ++i)
        if (mySelection.count(int(i)) == 0)
            inverted.insert(inverted.end(), int(i));
    mySelection.swap(inverted);
    anchor = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::setSelected(const std::set<int>& selected)
{
    if (&selected != &mySelection)
        mySelection = selected;
    render();
}

// ---------------------------------------------------------------- clipboard

QString PaletteView::getMimeType()
{
    static const QString mimeType = QStringLiteral("application/huemill;palette");
    return mimeType;
}

QByteArray PaletteView::selectionAsMimeText() const
{
    QString names;
    if (mySelection.empty()) {
        for (const Color& c : myPalette.colors)
            names += QColorConvert::toQColor(c).name(QColor::HexArgb);
    } else {
        for (int i : mySelection)
            if (inPalette(i, myPalette))
                names += QColorConvert::toQColor(myPalette.colors[size_t(i)]).name(QColor::HexArgb);
    }
    return names.toLatin1();
}

std::vector<Color> PaletteView::parsePastedColors(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    std::vector<Color> colors;
    colors.reserve(size_t(text.size() / 9 + 1));
    for (int pos = 0; pos < text.size(); pos += 9) {
        const QString piece = text.mid(pos, 9);
        QColor c(0, 0, 0, 255);
        if (QColor::isValidColor(piece))
            c.setNamedColor(piece);
        colors.push_back(QColorConvert::fromQColorWithAlpha(c));
    }
    return colors;
}

bool PaletteView::copy()
{
    auto* mime = new QMimeData;
    if (mySelection.size() == 1) {
        const int i = *mySelection.begin();
        if (!inPalette(i, myPalette)) {
            // Nothing to copy: the clipboard keeps what it holds.
            delete mime;
            return true;
        }
        const Color& c = myPalette.colors[size_t(i)];
        mime->setText(PaletteTextFormat::formatSingleColor(c, singleColorFormat));
        mime->setColorData(QColorConvert::toQColor(c));
    } else {
        mime->setData(getMimeType(), selectionAsMimeText());
        QString text;
        QTextStream stream(&text);
        PaletteTextFormat(QStringLiteral("ASCII"), textHeader, textEntry, textDivider, textFooter)
            .write(myPalette, mySelection, &stream, CLIPBOARD_TEXT_LIMIT);
        stream.flush();
        mime->setText(text);
    }
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    return true;
}

bool PaletteView::paste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    const size_t n = myPalette.colors.size();
    const size_t limit = fixedSize ? n : size_t(std::max(maxPaletteSize, 0));

    std::vector<Color> pasted;
    if (mime->hasColor()) {
        const QColor c = qvariant_cast<QColor>(mime->colorData());
        pasted.push_back(QColorConvert::fromQColorWithAlpha(c));
    } else if (mime->hasFormat(getMimeType())) {
        pasted = parsePastedColors(mime->data(getMimeType()));
        if (pasted.empty())
            return false;
    }

    if (!pasted.empty()) {
        if (mySelection.empty()) {
            for (const Color& c : pasted) {
                if (myPalette.colors.size() >= limit)
                    break;
                myPalette.colors.push_back(c);
            }
        } else {
            // The pasted colours go after every selected entry. The result is a
            // new palette: it carries none of the old one's hints.
            Palette<unsigned int> result;
            for (size_t i = 0; i < n; ++i) {
                if (result.colors.size() < limit)
                    result.colors.push_back(myPalette.colors[i]);
                if (mySelection.count(int(i)) == 0)
                    continue;
                for (const Color& c : pasted)
                    if (result.colors.size() < limit)
                        result.colors.push_back(c);
            }
            myPalette = result;
        }
    }

    if (fixedSize)
        myPalette.colors.resize(n, fillColor);
    mySelection.clear();
    anchor = -1;
    render();
    repaint();
    emit selectionChanged();
    render();
    emit paletteChanged();
    return true;
}

bool PaletteView::replace()
{
    if (mySelection.empty())
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    if (mime->hasColor()) {
        const QColor q = qvariant_cast<QColor>(mime->colorData());
        const Color c = QColorConvert::fromQColorWithAlpha(q);
        for (int i : mySelection)
            if (inPalette(i, myPalette))
                myPalette.colors[size_t(i)] = c;
    } else if (mime->hasFormat(getMimeType())) {
        const std::vector<Color> list = parsePastedColors(mime->data(getMimeType()));
        if (list.empty())
            return false;
        // A list shorter than the selection repeats; out-of-range indices use
        // up their place in it all the same.
        size_t pos = 0;
        for (int i : mySelection) {
            if (inPalette(i, myPalette))
                myPalette.colors[size_t(i)] = list[pos];
            pos = (pos + 1) % list.size();
        }
    }
    render();
    repaint();
    emit paletteChanged();
    return true;
}
