#include "huemill/core/PaletteDB.h"

#include "utils/common/HexUtil.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>

#include <cstdlib>
#include <ctime>

namespace {

// The built-in text never holds a malformed line; another text may. Such a
// line is skipped rather than ending the program before its window opens.
// Tests capture this category, so no warning reaches their standard error.
Q_LOGGING_CATEGORY(paletteDBLog, "huemill.palettedb")

const char* const RESOURCE = ":/res/texts/db.txt";

// The colours of a line's colour text, or false when it is not a whole number
// of six-digit hex groups (the reason goes to `why`).
bool parseColors(const std::string& text, Palette<unsigned int>& palette, const char*& why)
{
    if (text.size() % 6 != 0) {
        why = "its last colour has fewer than six hex digits";
        return false;
    }
    palette.colors.reserve(text.size() / 6);
    for (std::size_t p = 0; p < text.size(); p += 6) {
        int digits[6];
        for (int i = 0; i < 6; ++i) {
            // Inline and without exceptions: the 170,000 colours of the built-in
            // text are most of the start-up's parse.
            digits[i] = HexUtil::digitValue(text[p + static_cast<std::size_t>(i)]);
            if (digits[i] < 0) {
                why = "a colour holds a character that is not a hex digit";
                return false;
            }
        }
        const auto channel = [&digits](int i) {
            return static_cast<unsigned int>(digits[i] * 16 + digits[i + 1]) << 8;
        };
        palette.addColor(channel(0), channel(2), channel(4), 65535);
    }
    return true;
}

// The name hint, read in place: the look-ups walk the whole list.
const std::string& nameOf(const Palette<unsigned int>& palette)
{
    static const std::string none;
    const auto it = palette.hints.find(Palette<unsigned int>::HINT_NAME);
    return it == palette.hints.end() ? none : it->second;
}

} // namespace

void PaletteDB::load()
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    QByteArray bytes;
    QFile file(QString::fromLatin1(RESOURCE));
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        file.close();
    }
    loadFromText(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void PaletteDB::loadFromText(const std::string& text)
{
    palettes_.clear();
    StringTokenizer lines(text, "\n");
    // Room for every line at once: a palette has no move constructor, so
    // each growth of the list would copy all palettes read so far.
    palettes_.reserve(lines.tokenCount());
    for (std::size_t number = 1; lines.hasMoreTokens(); ++number) {
        const std::string line = StrUtil::trim(lines.nextToken());
        if (line.empty())
            continue;
        StringTokenizer fields(line, ";");
        const char* why = "it has no \";\"";
        // Built in place: a palette has no move constructor, so pushing a
        // finished one would copy its colours.
        Palette<unsigned int>& palette = palettes_.emplace_back();
        if (fields.tokenCount() >= 2 && parseColors(fields.tokenAt(1), palette, why)) {
            palette.setHint(Palette<unsigned int>::HINT_NAME, fields.tokenAt(0));
        } else {
            palettes_.pop_back();
            qCWarning(paletteDBLog, "Palette database: line %zu skipped, %s.", number, why);
        }
    }
}

int PaletteDB::findByName(const std::string& name) const
{
    for (std::size_t i = 0; i < palettes_.size(); ++i)
        if (nameOf(palettes_[i]) == name)
            return static_cast<int>(i);
    return -1;
}

void PaletteDB::collectByPrefix(
    const std::string& prefix, std::vector<Palette<unsigned int>>& out) const
{
    for (const Palette<unsigned int>& palette : palettes_)
        if (nameOf(palette).compare(0, prefix.size(), prefix) == 0)
            out.push_back(palette);
}
