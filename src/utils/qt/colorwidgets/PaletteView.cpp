/*
 * Shows a palette as a QLabel grid of cells and lets the user select, recolour, cut, copy and
 * paste entries. The palette lives in palette_, and the selected indices in selection_, an ordered
 * set that mouse clicks may fill with indices beyond the palette. anchor_ holds the cell that
 * range clicks extend from, -1 for none. Every change ends in render, which rebuilds image_, sets
 * the pixmap and fixes the widget size. The clipboard carries either one colour, as text plus
 * colour data, or a list in the view's own MIME type alongside PaletteTextFormat text; paste and
 * replace read those two back. Changes to entries emit paletteChanged and changes to the selection
 * emit selectionChanged.
 */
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

// Entries from this index up are left out of the clipboard text.
const unsigned int CLIPBOARD_TEXT_LIMIT = 262140;

// Opaque yellow frame around selected cells.
const QRgb SELECTION_FRAME = 0xFFFFFF00u;

// Clamps to 0..INT_MAX, so a negative sum from negative margins gives 0 and an oversized one
// cannot overflow the int cast.
qint64 clampToInt(qint64 v) { return std::max<qint64>(0, std::min<qint64>(v, INT_MAX)); }

// The largest image a view draws, in pixels (256 MiB of RGBA; the view also
// keeps a pixmap copy). Cell sizes and gaps come from spin boxes and
// settings texts, and every step renders again: a larger grid gives a null
// image instead of an allocation of up to 2 GB.
const qint64 MAX_IMAGE_PIXELS = qint64(1) << 26;

// Fills a rectangle of an RGBA8888 image, clipped to the image.
void fillRect(QImage& img, qint64 x0, qint64 y0, qint64 w, qint64 h, QRgb px)
{
    // Clipping: x0 = -2 with w = 5 gives x1 = 3, then x0 = 0, so only columns 0 to 2 are filled.
    const qint64 x1 = std::min<qint64>(x0 + w, img.width());
    const qint64 y1 = std::min<qint64>(y0 + h, img.height());
    x0 = std::max<qint64>(x0, 0);
    y0 = std::max<qint64>(y0, 0);
    // RGBA8888 memory order, alpha included, so the frame colour keeps its own alpha.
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
    // Rejects negative indices as well as those past the end.
    return index >= 0 && size_t(index) < palette.colors.size();
}

} // namespace

PaletteView::PaletteView(const Palette<unsigned int>& palette, int columns, int cellWidth,
    int cellHeight, int vGap, int hGap, int marginTop, int marginRight, int marginBottom,
    int marginLeft, QColor background)
    : palette_(palette)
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
    // An invalid QColor stands for the widget's own background colour.
    this->background_ = background.isValid() ? background : widgetBackground();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each setter is called without rendering; init renders once at the end.
    setColumns(columns, false);
    // Gaps first, so that the cell size is checked against the final gaps.
    this->vGap_ = vGap;
    this->hGap_ = hGap;
    setCellSize(cellWidth, cellHeight, false);
    setMargins(marginTop, marginRight, marginBottom, marginLeft, false);
    render();
    repaint();
}

// Qualified so that it reaches the widget's QPalette rather than the colour palette.
QColor PaletteView::widgetBackground() const { return QWidget::palette().color(backgroundRole()); }

// ---------------------------------------------------------------- state

void PaletteView::setPalette(const Palette<unsigned int>& palette)
{
    palette_ = palette;
    render();
    repaint();
}

std::vector<int> PaletteView::getSelectedSorted() const
{
    // std::set iterates in ascending order, so the vector comes out sorted.
    return std::vector<int>(selection_.begin(), selection_.end());
}

void PaletteView::setSelectionModes(bool rangeSelect, bool toggleSelect)
{
    this->rangeSelect_ = rangeSelect;
    this->toggleSelect_ = toggleSelect;
}

void PaletteView::setMaxPaletteSize(int size)
{
    maxPaletteSize_ = size;
    // A negative size counts as 0 and removes every entry. The grid is redrawn only when entries
    // were actually removed.
    const size_t limit = size_t(std::max(size, 0));
    if (limit < palette_.colors.size()) {
        palette_.colors.resize(limit);
        render();
    }
}

void PaletteView::setBackground(const QColor& color)
{
    background_ = color;
    render();
}

void PaletteView::setColumns(int columns, bool render)
{
    // At least one column, since render divides the entry count by it.
    this->columns_ = std::max(columns, 1);
    if (render)
        this->render();
}

void PaletteView::setCellSize(int width, int height, bool render)
{
    // The hit test divides by cell size plus gap.
    cellWidth_ = width + hGap_ >= 1 ? width : 1 - hGap_;
    cellHeight_ = height + vGap_ >= 1 ? height : 1 - vGap_;
    if (render)
        this->render();
}

void PaletteView::setSpacing(int vGap, int hGap, bool render)
{
    // The same rule from the gap's side: cellHeight 10 with vGap -15 gives vGap = 1 - 10 = -9, a
    // step of 1.
    this->vGap_ = cellHeight_ + vGap >= 1 ? vGap : 1 - cellHeight_;
    this->hGap_ = cellWidth_ + hGap >= 1 ? hGap : 1 - cellWidth_;
    if (render)
        this->render();
}

void PaletteView::setMargins(int top, int right, int bottom, int left, bool render)
{
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
    marginLeft_ = left;
    if (render)
        this->render();
}

void PaletteView::setPaletteVisible(bool visible)
{
    if (visible) {
        render(palette_);
    } else {
        const QColor bg = widgetBackground();
        Palette<unsigned int> placeholder;
        // The hidden grid always has 256 cells, so its size can differ from the visible palette's.
        // Selection frames are still drawn by index.
        placeholder.colors.assign(256, QColorConvert::fromQColor(bg));
        render(placeholder);
    }
    repaint();
}

void PaletteView::setTextFormat(
    const QString& header, const QString& entry, const QString& divider, const QString& footer)
{
    textHeader_ = header;
    textEntry_ = entry;
    textDivider_ = divider;
    textFooter_ = footer;
}

void PaletteView::getTextFormat(
    QString& header, QString& entry, QString& divider, QString& footer) const
{
    header = textHeader_;
    entry = textEntry_;
    divider = textDivider_;
    footer = textFooter_;
}

// ---------------------------------------------------------------- drawing

void PaletteView::render(const Palette<unsigned int>& palette)
{
    const qint64 n = qint64(palette.colors.size());
    const qint64 cols = columns_;
    // Rows round up: 10 entries in 4 columns make 3. With margins 2 and 2, 4 columns of 16 and gap
    // 1, the width is 2 + 64 + 3 + 2 = 71.
    const qint64 rows = (n + cols - 1) / cols;
    const qint64 width
        = clampToInt(qint64(marginLeft_) + cols * cellWidth_ + (cols - 1) * hGap_ + marginRight_);
    const qint64 height
        = clampToInt(qint64(marginTop_) + rows * cellHeight_ + (rows - 1) * vGap_ + marginBottom_);

    // A grid above the pixel limit gets a null image and an empty pixmap, but the widget size
    // below is still set from the computed dimensions.
    if (width * height > MAX_IMAGE_PIXELS)
        image_.reset(new QImage());
    else
        image_.reset(new QImage(int(width), int(height), QImage::Format_RGBA8888));
    if (!image_->isNull()) {
        image_->fill(background_);
        const qint64 stepX = qint64(cellWidth_) + hGap_;
        const qint64 stepY = qint64(cellHeight_) + vGap_;
        for (qint64 i = 0; i < n; ++i) {
            // Entry 5 in 4 columns with a step of 17 sits in column 1, row 1, at x = 17 +
            // marginLeft.
            const qint64 x = (i % cols) * stepX + marginLeft_;
            const qint64 y = (i / cols) * stepY + marginTop_;
            fillRect(*image_, x, y, cellWidth_, cellHeight_,
                QColorConvert::toOpaqueQRgb(palette.colors[size_t(i)]));
            // The frame is one pixel wide, drawn on the cell's own edge pixels, so it does not
            // change the layout.
            if (selection_.count(int(i)) != 0) {
                fillRect(*image_, x, y, cellWidth_, 1, SELECTION_FRAME);
                fillRect(*image_, x, y + cellHeight_ - 1, cellWidth_, 1, SELECTION_FRAME);
                fillRect(*image_, x, y, 1, cellHeight_, SELECTION_FRAME);
                fillRect(*image_, x + cellWidth_ - 1, y, 1, cellHeight_, SELECTION_FRAME);
            }
        }
    }
    setPixmap(image_->isNull() ? QPixmap() : QPixmap::fromImage(*image_));
    setFixedHeight(int(height));
    setFixedWidth(int(width));
}

// ---------------------------------------------------------------- mouse

int PaletteView::hitTest(const QPoint& pos) const
{
    // Integer division by cell plus gap: with a step of 17, point (40, 20) gives column 2, row 1,
    // index columns_ + 2. The index is not checked against the palette.
    const int column = pos.x() / (cellWidth_ + hGap_);
    const int row = pos.y() / (cellHeight_ + vGap_);
    return row * columns_ + column;
}

void PaletteView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int d = hitTest(event->pos());
        const bool wasSelected = selection_.count(d) != 0;
        // A range click sets every cell from the anchor to the clicked cell to the opposite of the
        // clicked cell's former state. With anchor 2, clicking an unselected 5 selects 2 to 5 and
        // moves the anchor to 5.
        if (rangeSelect_ && anchor_ >= 0) {
            const int from = std::min(anchor_, d), to = std::max(anchor_, d);
            for (int i = from; i <= to; ++i) {
                if (wasSelected)
                    selection_.erase(i);
                else
                    selection_.insert(i);
            }
            anchor_ = d;
        } else if (toggleSelect_) {
            if (wasSelected)
                selection_.erase(d);
            else
                selection_.insert(d);
            anchor_ = d;
        } else {
            // A plain click on a selected cell clears the whole selection; on any other cell it
            // selects that cell alone and makes it the anchor.
            anchor_ = -1;
            selection_.clear();
            if (!wasSelected) {
                selection_.insert(d);
                anchor_ = d;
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
        if (!inPalette(d, palette_))
            return;
        // The dialog previews colours live through currentColorChanged, which writes into
        // palette_. This copy restores the palette if the dialog is cancelled.
        const Palette<unsigned int> kept = palette_;
        QColor chosen;
        if (runColorDialog(QColorConvert::toQColor(palette_.colors[size_t(d)]), chosen)) {
            // The index is checked again in case the palette shrank while the dialog was open.
            if (inPalette(d, palette_))
                palette_.colors[size_t(d)] = QColorConvert::fromQColor(chosen);
        } else {
            palette_ = kept;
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
    // Each colour the dialog reports is passed to currentColorChanged, so the selected cells
    // follow it live. An invalid result counts as cancelled.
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
    // Growing pads with fillColor_; shrinking drops entries from the end.
    palette_.colors.resize(size, fillColor_);
    render();
}

void PaletteView::currentColorChanged(QColor color)
{
    // Every selected entry gets the same colour; selected indices beyond the palette are skipped.
    const Color16 c = QColorConvert::fromQColor(color);
    for (int i : selection_)
        if (inPalette(i, palette_))
            palette_.colors[size_t(i)] = c;
    render();
    repaint();
    emit paletteChanged();
}

bool PaletteView::edit()
{
    // Nothing selected: no dialog, and false tells the caller nothing happened.
    if (selection_.empty())
        return false;
    const Palette<unsigned int> kept = palette_;
    // The dialog starts from the lowest selected entry that exists; with none,
    // from the fill colour.
    QColor initial = QColorConvert::toQColor(fillColor_);
    // The set is ascending, so the first index that exists is the lowest one.
    for (int i : selection_) {
        if (inPalette(i, palette_)) {
            initial = QColorConvert::toQColor(palette_.colors[size_t(i)]);
            break;
        }
    }
    QColor chosen;
    if (runColorDialog(initial, chosen)) {
        const Color16 c = QColorConvert::fromQColor(chosen);
        for (int i : selection_)
            if (inPalette(i, palette_))
                palette_.colors[size_t(i)] = c;
    } else {
        palette_ = kept;
    }
    render();
    repaint();
    emit paletteChanged();
    return true;
}

bool PaletteView::cut_remove(bool copy2clipboard)
{
    if (selection_.empty())
        return false;
    if (copy2clipboard)
        copy();
    // Unselected entries keep their order. With 5 entries and {1, 3} selected, 0, 2, 4 remain; a
    // fixed-size palette then becomes 0, 2, 4, fill, fill.
    const size_t oldSize = palette_.colors.size();
    std::vector<Color16> kept;
    kept.reserve(oldSize);
    for (size_t i = 0; i < oldSize; ++i)
        if (selection_.count(int(i)) == 0)
            kept.push_back(palette_.colors[i]);
    selection_.clear();
    if (fixedSize_)
        kept.resize(oldSize, fillColor_);
    palette_.colors.swap(kept);
    render();
    emit selectionChanged();
    emit paletteChanged();
    return true;
}

bool PaletteView::cut_toBackground()
{
    if (selection_.empty())
        return false;
    // Always copies first; the entries stay in place and take the fill colour.
    copy();
    for (int i : selection_)
        if (inPalette(i, palette_))
            palette_.colors[size_t(i)] = fillColor_;
    selection_.clear();
    emit selectionChanged();
    render();
    emit paletteChanged();
    return true;
}

bool PaletteView::deleteA()
{
    // Removes the selected entries without touching the clipboard.
    if (!cut_remove(false))
        return false;
    selection_.clear();
    emit selectionChanged();
    emit paletteChanged();
    return true;
}

void PaletteView::selectAll()
{
    selection_.clear();
    for (size_t i = 0; i < palette_.colors.size(); ++i)
        selection_.insert(selection_.end(), int(i));
    anchor_ = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::selectNone()
{
    selection_.clear();
    anchor_ = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::selectInvert()
{
    std::set<int> inverted;
    for (size_t i = 0; i < palette_.colors.size(); ++i)
        if (selection_.count(int(i)) == 0)
            inverted.insert(inverted.end(), int(i));
    selection_.swap(inverted);
    anchor_ = -1;
    render();
    repaint();
    emit selectionChanged();
}

void PaletteView::setSelected(const std::set<int>& selected)
{
    // Skips assigning when the caller passes this view's own selection_, for example the result of
    // getSelection.
    if (&selected != &selection_)
        selection_ = selected;
    render();
}

// ---------------------------------------------------------------- clipboard

QString PaletteView::getMimeType()
{
    // Built once and shared by copy, paste and replace.
    static const QString mimeType = QStringLiteral("application/huemill;palette");
    return mimeType;
}

QByteArray PaletteView::selectionAsMimeText() const
{
    QString names;
    // Each colour becomes "#AARRGGBB", 9 characters, with no separator: two entries give
    // "#ff102030#80ffffff". An empty selection exports the whole palette.
    if (selection_.empty()) {
        for (const Color16& c : palette_.colors)
            names += QColorConvert::toQColor(c).name(QColor::HexArgb);
    } else {
        for (int i : selection_)
            if (inPalette(i, palette_))
                names += QColorConvert::toQColor(palette_.colors[size_t(i)]).name(QColor::HexArgb);
    }
    return names.toLatin1();
}

std::vector<Color16> PaletteView::parsePastedColors(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    std::vector<Color16> colors;
    colors.reserve(size_t(text.size() / 9 + 1));
    // Reads 9-character chunks. A chunk QColor does not accept, including a short tail, gives
    // opaque black: 20 characters yield chunks at 0, 9 and 18, the last only 2 long.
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
    // One selected index is copied as formatted text plus colour data. Any other count, none
    // included, goes out as the MIME list plus template text; none means the whole palette.
    if (selection_.size() == 1) {
        const int i = *selection_.begin();
        if (!inPalette(i, palette_)) {
            // Nothing to copy: the clipboard keeps what it holds.
            delete mime;
            return true;
        }
        const Color16& c = palette_.colors[size_t(i)];
        mime->setText(PaletteTextFormat::formatSingleColor(c, singleColorFormat_));
        mime->setColorData(QColorConvert::toQColor(c));
    } else {
        mime->setData(getMimeType(), selectionAsMimeText());
        QString text;
        QTextStream stream(&text);
        // The template text is written as ASCII and stops at CLIPBOARD_TEXT_LIMIT entries.
        PaletteTextFormat(
            QStringLiteral("ASCII"), textHeader_, textEntry_, textDivider_, textFooter_)
            .write(palette_, selection_, &stream, CLIPBOARD_TEXT_LIMIT);
        stream.flush();
        mime->setText(text);
    }
    // The clipboard takes ownership of mime.
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    return true;
}

bool PaletteView::paste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    const size_t n = palette_.colors.size();
    // A fixed-size palette cannot grow past its current size; otherwise the cap is
    // maxPaletteSize_, with a negative value counting as 0.
    const size_t limit = fixedSize_ ? n : size_t(std::max(maxPaletteSize_, 0));

    std::vector<Color16> pasted;
    // Colour data wins when the clipboard carries both it and the MIME list.
    if (mime->hasColor()) {
        const QColor c = qvariant_cast<QColor>(mime->colorData());
        pasted.push_back(QColorConvert::fromQColorWithAlpha(c));
    } else if (mime->hasFormat(getMimeType())) {
        pasted = parsePastedColors(mime->data(getMimeType()));
        if (pasted.empty())
            return false;
    }

    // With neither format, the palette is left as it is, but the selection below is still cleared
    // and true returned.
    if (!pasted.empty()) {
        // With nothing selected, pasted colours go at the end until the limit is reached.
        if (selection_.empty()) {
            for (const Color16& c : pasted) {
                if (palette_.colors.size() >= limit)
                    break;
                palette_.colors.push_back(c);
            }
        } else {
            // The pasted colours go after every selected entry. The result is a
            // new palette: it carries none of the old one's hints.
            Palette<unsigned int> result;
            // Palette A, B, C with {0, 2} selected and X pasted gives A, X, B, C, X. Once the
            // limit is reached, both original and pasted entries are dropped.
            for (size_t i = 0; i < n; ++i) {
                if (result.colors.size() < limit)
                    result.colors.push_back(palette_.colors[i]);
                if (selection_.count(int(i)) == 0)
                    continue;
                for (const Color16& c : pasted)
                    if (result.colors.size() < limit)
                        result.colors.push_back(c);
            }
            palette_ = result;
        }
    }

    // Pads or cuts back to the size before pasting. Fixed size A, B, C with {0} selected and X
    // pasted gives A, X, B.
    if (fixedSize_)
        palette_.colors.resize(n, fillColor_);
    selection_.clear();
    anchor_ = -1;
    render();
    repaint();
    emit selectionChanged();
    render();
    emit paletteChanged();
    return true;
}

bool PaletteView::replace()
{
    if (selection_.empty())
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    // A single colour goes into every selected entry that exists.
    if (mime->hasColor()) {
        const QColor q = qvariant_cast<QColor>(mime->colorData());
        const Color16 c = QColorConvert::fromQColorWithAlpha(q);
        for (int i : selection_)
            if (inPalette(i, palette_))
                palette_.colors[size_t(i)] = c;
    } else if (mime->hasFormat(getMimeType())) {
        const std::vector<Color16> list = parsePastedColors(mime->data(getMimeType()));
        if (list.empty())
            return false;
        // A list shorter than the selection repeats; out-of-range indices use
        // up their place in it all the same.
        size_t pos = 0;
        for (int i : selection_) {
            if (inPalette(i, palette_))
                palette_.colors[size_t(i)] = list[pos];
            pos = (pos + 1) % list.size();
        }
    }
    render();
    repaint();
    emit paletteChanged();
    return true;
}
