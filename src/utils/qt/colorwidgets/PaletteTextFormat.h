#pragma once
// A palette written as text through a template of four parts: a header, an
// entry repeated for every written colour, a divider between two entries and a
// footer. Used for the palette clipboard text and for the text export.
//
// Placeholders (case matters, every occurrence is replaced):
//   all parts:          \a \b \f \n \r \t \v (control characters), \% ("%"),
//                       %f file stem, %n name, %c comment
//   entry and divider:  %i index, %r %g %b (decimal 8-bit), %R %G %B (two
//                       lower-case hex digits), %h hue, %s saturation, %v value
//
// "\%" turns into "%" before the placeholders are replaced, so it does not
// protect a placeholder: "\%n" still gives the name. Text taken from the
// palette's hints is inserted as it is and never scanned for placeholders
// again.

#include <QString>

#include <set>
#include <vector>

#include "utils/palette/Palette.h"

class QTextStream;

class PaletteTextFormat {
public:
    PaletteTextFormat(const QString& codecName, const QString& header, const QString& entry,
        const QString& divider, const QString& footer);
    ~PaletteTextFormat();

    const QString& getCodecName() const { return codecName_; }
    const QString& getHeader() const { return header_; }
    const QString& getEntry() const { return entry_; }
    const QString& getDivider() const { return divider_; }
    const QString& getFooter() const { return footer_; }

    /// The text with its escapes and palette placeholders (%f, %n, %c) replaced.
    static QString expandPaletteFields(const Palette<unsigned int>& palette, const QString& text);
    /// The text with the entry placeholders replaced for that index and colour.
    static QString expandEntryFields(
        int index, const RGBAColor<unsigned int>& color, const QString& text);
    /// expandEntryFields with index 0.
    static QString expandColor(const RGBAColor<unsigned int>& color, const QString& text);
    /// One colour as text: 0 "#%R%G%B", 1 "%R%G%B", anything else "(%r, %g, %b)".
    /// No escapes are applied.
    static QString formatSingleColor(const RGBAColor<unsigned int>& color, int format);

    /// Writes the palette, or only the selected indices when the selection is
    /// not empty. Indices from entryLimit up are not written. A codec name Qt
    /// does not know leaves the stream's codec as it was.
    void write(const Palette<unsigned int>& palette, const std::set<int>& selection,
        QTextStream* stream, unsigned int entryLimit) const;

private:
    QString codecName_;
    QString header_;
    QString entry_;
    QString divider_;
    QString footer_;
};
