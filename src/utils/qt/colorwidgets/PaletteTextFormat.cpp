/*
 * Turns a palette into text from four templates: header, entry, divider and footer. Each template
 * is held as a list of Pieces that marks which text came from the template and which was inserted.
 * Insertion happens only in replaceKey, which splits template pieces only, so a hint or a number
 * can never form a new placeholder. write applies the escapes and palette placeholders once to all
 * four templates. It then copies the entry and divider pieces for each written index, fills in the
 * entry placeholders and streams header, entries with dividers between them, and footer. The
 * static helpers run the same expansion on one piece of text.
 */
#include "utils/qt/colorwidgets/PaletteTextFormat.h"

#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// A template on its way through the replacements: pieces of the template's own
// text, which later replacements still scan, and pieces of inserted text
// (hints, entry values), which they never scan again. Without this a palette
// named "50%c off" would have its comment spliced into its name.
struct Piece {
    // The text of this piece, template or inserted.
    QString text;
    // True for text that replaceKey spliced in, which later replacements and escapes skip.
    bool inserted;
};
using Pieces = std::vector<Piece>;

Pieces templatePieces(const QString& text) { return Pieces {{text, false}}; }

QString joined(const Pieces& pieces)
{
    QString out;
    for (const Piece& p : pieces)
        out += p.text;
    return out;
}

// Replaces every occurrence of key in the template's own text by value.
void replaceKey(Pieces& pieces, const QString& key, const QString& value)
{
    Pieces out;
    out.reserve(pieces.size());
    for (Piece& p : pieces) {
        // Inserted pieces, and template pieces without the key, pass through unchanged.
        if (p.inserted || !p.text.contains(key)) {
            out.push_back(std::move(p));
            continue;
        }
        // Splitting "a%nb%n" on "%n" gives "a", "b" and "": the loop emits a, value, b, value, and
        // the empty part is dropped so no empty template pieces remain.
        const QStringList parts = p.text.split(key);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out.push_back({value, true});
            if (!parts[i].isEmpty())
                out.push_back({parts[i], false});
        }
    }
    pieces.swap(out);
}

void expandPalettePieces(const Palette<unsigned int>& palette, Pieces& pieces)
{
    // The escapes only ever touch template text, so a plain replace in order
    // keeps their documented chaining ("\%n" still becomes the name).
    static const struct {
        const char* escape;
        char replacement;
    } escapes[] = {{"\\a", '\a'}, {"\\b", '\b'}, {"\\f", '\f'}, {"\\n", '\n'}, {"\\r", '\r'},
        {"\\t", '\t'}, {"\\v", '\v'}, {"\\%", '%'}};
    for (Piece& p : pieces) {
        if (p.inserted)
            continue;
        // Each escape is replaced in array order within each template piece.
        for (const auto& e : escapes)
            p.text.replace(QLatin1String(e.escape), QString(QChar(e.replacement)));
    }
    replaceKey(pieces, QStringLiteral("%f"),
        QString::fromStdString(palette.getHint(Palette16::HINT_FILE)));
    replaceKey(pieces, QStringLiteral("%n"),
        QString::fromStdString(palette.getHint(Palette16::HINT_NAME)));
    replaceKey(pieces, QStringLiteral("%c"),
        QString::fromStdString(palette.getHint(Palette16::HINT_COMMENT)));
}

// Two lower-case hex digits, zero-padded: 10 gives "0a". Values never exceed 255 here, so the
// width holds.
QString hex2(unsigned int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); }

// printf's %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5".
QString printfG(double v) { return QString::asprintf("%g", v); }

bool hasTemplateKey(const Pieces& pieces, const QString& key)
{
    for (const Piece& p : pieces)
        if (!p.inserted && p.text.contains(key))
            return true;
    return false;
}

void expandEntryPieces(int index, const RGBAColor<unsigned int>& c, Pieces& pieces)
{
    // Templates are written once per entry: values are only worked out for the
    // placeholders that occur.
    if (!hasTemplateKey(pieces, QStringLiteral("%")))
        return;
    // Dropping the low byte turns the 16-bit channel into 8 bits: 0xABCD gives 0xAB = 171, and
    // 65535 gives 255.
    const unsigned int r = c.r >> 8, g = c.g >> 8, b = c.b >> 8;
    const struct {
        const char* key;
        // Each value is computed only when its key occurs, so the HSV conversion runs only for
        // templates that use %h, %s or %v.
        std::function<QString()> value;
    } fields[] = {
        {"%i", [&] { return QString::number(index); }},
        {"%r", [&] { return QString::number(r); }},
        {"%g", [&] { return QString::number(g); }},
        {"%b", [&] { return QString::number(b); }},
        {"%R", [&] { return hex2(r); }},
        {"%G", [&] { return hex2(g); }},
        {"%B", [&] { return hex2(b); }},
        {"%h", [&] { return printfG(HSVAColor<double>(c).h); }},
        {"%s", [&] { return printfG(HSVAColor<double>(c).s); }},
        {"%v", [&] { return printfG(HSVAColor<double>(c).v); }},
    };
    // Keys are replaced in array order. Since inserted values are never rescanned, the order only
    // matters for template text in which one key ends where another begins.
    for (const auto& f : fields) {
        const QString key = QLatin1String(f.key);
        if (hasTemplateKey(pieces, key))
            replaceKey(pieces, key, f.value());
    }
}

} // namespace

PaletteTextFormat::PaletteTextFormat(const QString& codecName, const QString& header,
    const QString& entry, const QString& divider, const QString& footer)
    : codecName_(codecName), header_(header), entry_(entry), divider_(divider), footer_(footer)
{ }

PaletteTextFormat::~PaletteTextFormat() = default;

QString PaletteTextFormat::expandPaletteFields(
    const Palette<unsigned int>& palette, const QString& text)
{
    Pieces pieces = templatePieces(text);
    expandPalettePieces(palette, pieces);
    return joined(pieces);
}

QString PaletteTextFormat::expandEntryFields(
    int index, const RGBAColor<unsigned int>& color, const QString& text)
{
    Pieces pieces = templatePieces(text);
    expandEntryPieces(index, color, pieces);
    return joined(pieces);
}

QString PaletteTextFormat::expandColor(const RGBAColor<unsigned int>& color, const QString& text)
{
    // Any %i in the text becomes "0".
    return expandEntryFields(0, color, text);
}

QString PaletteTextFormat::formatSingleColor(const RGBAColor<unsigned int>& color, int format)
{
    switch (format) {
    case 0:
        return expandColor(color, QStringLiteral("#%R%G%B"));
    case 1:
        return expandColor(color, QStringLiteral("%R%G%B"));
    default:
        return expandColor(color, QStringLiteral("(%r, %g, %b)"));
    }
}

void PaletteTextFormat::write(const Palette<unsigned int>& palette, const std::set<int>& selection,
    QTextStream* stream, unsigned int entryLimit) const
{
    // The codec name is looked up as Latin-1 bytes.
    if (QTextCodec* codec = QTextCodec::codecForName(codecName_.toLatin1()))
        stream->setCodec(codec);

    Pieces headerPieces = templatePieces(header_);
    Pieces entryPieces = templatePieces(entry_);
    Pieces dividerPieces = templatePieces(divider_);
    Pieces footerPieces = templatePieces(footer_);
    // The palette placeholders are the same for every entry, so they are expanded once here rather
    // than inside the loop.
    for (Pieces* p : {&headerPieces, &entryPieces, &dividerPieces, &footerPieces})
        expandPalettePieces(palette, *p);

    *stream << joined(headerPieces);
    bool first = true;
    // With 300000 entries and a limit of 262140, indices 0 to 262139 are written.
    const size_t end = std::min<size_t>(palette.colors.size(), entryLimit);
    for (size_t i = 0; i < end; ++i) {
        const int index = static_cast<int>(i);
        // An empty selection writes every entry up to the limit. Otherwise only selected indices
        // below it are written.
        if (!selection.empty() && selection.count(index) == 0)
            continue;
        // Copies, so that the palette-expanded templates stay intact for the next entry.
        Pieces e = entryPieces;
        Pieces d = dividerPieces;
        expandEntryPieces(index, palette.colors[i], e);
        expandEntryPieces(index, palette.colors[i], d);
        // The divider goes before every entry but the first and carries that entry's index.
        // Writing entries 0 and 2 gives e0, d2, e2.
        if (!first)
            *stream << joined(d);
        *stream << joined(e);
        first = false;
    }
    *stream << joined(footerPieces);
}
