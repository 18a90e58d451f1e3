/*
 * Tests the palette database: the committed text file, byte for byte, then loading that file, and
 * the lookups by exact name and by prefix. Each line of the file is a name, a ';', colours of six
 * hex digits each, and a closing ';'. Loading turns each colour into a Color16 at full alpha, with
 * every byte scaled to 16 bits. DBWarnings temporarily replaces the Qt message handler, so the
 * warnings that loadFromText logs for skipped lines can be compared as text. Messages in other
 * categories pass through to the previous handler. The loadFromText tests cover trimming, line-end
 * forms, malformed lines, and the replacement of earlier contents.
 */
#include "huemill/core/PaletteDB.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// HM_SOURCE_DIR is a string literal supplied by the build. The path is built by literal
// concatenation.
const char* const COMMITTED_DB = HM_SOURCE_DIR "/res/texts/db.txt";

// Collects the database's warnings, so that none reaches standard error;
// other messages go on to the handler that was installed before.
class DBWarnings {
public:
    // current_ is set before the handler is installed, so the handler never runs without an
    // instance. current_ is a single static, so only one instance may be alive at a time.
    DBWarnings()
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&DBWarnings::handle);
    }
    ~DBWarnings()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    DBWarnings(const DBWarnings&) = delete;
    DBWarnings& operator=(const DBWarnings&) = delete;

    QStringList messages;

private:
    // A warning is captured only when it is a warning in the huemill.palettedb category.
    // Everything else goes to the previous handler, or is formatted to stderr when there was none.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (qstrcmp(context.category, "huemill.palettedb") == 0 && type == QtWarningMsg)
            current_->messages << text;
        else if (current_->previous_)
            current_->previous_(type, context, text);
        else
            fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }

    static DBWarnings* current_;
    QtMessageHandler previous_ = nullptr;
};

DBWarnings* DBWarnings::current_ = nullptr;

// A failure to open gives an empty array, which the callers treat as a missing file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// The file as committed: its format byte for byte, and every promise the
// program, the database browser and the image conversion presets rely on.
TEST(PaletteDBTest, TheCommittedFileKeepsItsFormatGroupsAndCounts)
{
    const QByteArray bytes = readFile(QString::fromLatin1(COMMITTED_DB));
    ASSERT_FALSE(bytes.isEmpty()) << COMMITTED_DB;
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The file ends with "\r\n", so splitting on '\n' leaves an empty last piece, while the CR
    // stays on each line.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // behind the last line end
    ASSERT_EQ(lines.size(), 693);

    // One or more colours of six lowercase hex digits each, between the name and a closing ";",
    // with the CR kept at the end.
    const QRegularExpression format(QStringLiteral("^[^;]+;([0-9a-f]{6})+;\\r$"));
    std::set<QString> names;
    std::vector<QString> order;
    std::vector<int> sizes;
    for (const QByteArray& line : lines) {
        const QString text = QString::fromLatin1(line);
        ASSERT_TRUE(format.match(text).hasMatch()) << line.left(60).constData();
        const QString name = text.section(QLatin1Char(';'), 0, 0);
        EXPECT_TRUE(names.insert(name).second) << "twice: " << qPrintable(name);
        order.push_back(name);
        // The colour text divided by six gives the number of colours.
        sizes.push_back(text.section(QLatin1Char(';'), 1, 1).size() / 6);
    }

    // Groups and sub-folders follow each other in this order with these
    // counts; no other palette has a sub-folder.
    const std::vector<std::pair<QString, int>> groups = {{"fractint/", 135}, {"gimp/", 39},
        {"belmor/", 294}, {"tessal96/", 24}, {"plomber/", 79}, {"grunet/123maps/", 21},
        {"grunet/blackmap/", 8}, {"grunet/jewelmap/", 14}, {"grunet/midtones/", 40},
        {"grunet/shortmap/", 8}, {"grunet/specimap/", 6}, {"grunet/stripmap/", 25}};
    // The counts add up to 693, as the check that index reaches order.size() confirms. The seven
    // grunet sub-folders add up to 122.
    std::size_t index = 0;
    for (const auto& [folder, count] : groups) {
        for (int k = 0; k < count; ++k, ++index) {
            const QString& name = order[index];
            EXPECT_TRUE(name.startsWith(folder) && !name.mid(folder.size()).contains('/'))
                << qPrintable(name) << " at " << index << " is not in " << qPrintable(folder);
        }
    }
    EXPECT_EQ(index, order.size());

    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 256), 643);
    EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 8);
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 752);
    EXPECT_EQ(order[0], QStringLiteral("fractint/2"));
    EXPECT_EQ(sizes[0], 256);
    EXPECT_EQ(names.count(QStringLiteral("belmor/rainbow")), 1u);
    EXPECT_EQ(names.count(QStringLiteral("tessal96/game-boy")), 1u);

    // What the program compiles in is this file.
    EXPECT_EQ(readFile(QStringLiteral(":/res/texts/db.txt")), bytes);
}

TEST(PaletteDBTest, LoadReadsTheBuiltInDatabase)
{
    DBWarnings warnings;
    PaletteDB db;
    db.load();
    EXPECT_TRUE(warnings.messages.isEmpty()) << qPrintable(warnings.messages.join('\n'));
    ASSERT_EQ(db.size(), 693);

    // The first line of the file, fractint/2, becomes entry 0.
    EXPECT_EQ(db.at(0).getHint(Palette16::HINT_NAME), "fractint/2");
    EXPECT_EQ(db.at(0).colors.size(), 256u);
    std::size_t smallest = 1000000, largest = 0;
    for (int i = 0; i < db.size(); ++i) {
        const Palette16& p = db.at(i);
        smallest = std::min(smallest, p.colors.size());
        largest = std::max(largest, p.colors.size());
        // Only the name: no comment, file or file-stem hint.
        EXPECT_EQ(p.hints.size(), 1u) << i;
        EXPECT_TRUE(p.hasHint(Palette16::HINT_NAME)) << i;
        // Each byte is scaled by 256 (for example ff becomes 65280), so the low byte of each
        // channel is always zero.
        for (const Color16& c : p.colors) {
            ASSERT_EQ(c.r & 0xff, 0u);
            ASSERT_EQ(c.g & 0xff, 0u);
            ASSERT_EQ(c.b & 0xff, 0u);
            ASSERT_EQ(c.a, 65535u);
        }
    }
    EXPECT_EQ(smallest, 8u);
    EXPECT_EQ(largest, 752u);
}

TEST(PaletteDBTest, FindByNameMatchesTheWholeNameWithItsCase)
{
    PaletteDB db;
    db.load();
    // The match is exact and case-sensitive: neither a part of the name nor its folder matches.
    EXPECT_EQ(db.findByName("fractint/2"), 0);
    EXPECT_EQ(db.findByName("Fractint/2"), -1);
    EXPECT_EQ(db.findByName("FRACTINT/2"), -1);
    EXPECT_EQ(db.findByName("2"), -1);
    EXPECT_EQ(db.findByName("fractint/"), -1);
    EXPECT_EQ(db.findByName(""), -1);

    // The two palettes the image conversion presets name.
    const int rainbow = db.findByName("belmor/rainbow");
    ASSERT_GE(rainbow, 0);
    EXPECT_EQ(db.at(rainbow).getHint(Palette16::HINT_NAME), "belmor/rainbow");
    const int gameBoy = db.findByName("tessal96/game-boy");
    ASSERT_GE(gameBoy, 0);
    EXPECT_EQ(db.at(gameBoy).getHint(Palette16::HINT_NAME), "tessal96/game-boy");
}

TEST(PaletteDBTest, CollectByPrefixAppendsInDatabaseOrder)
{
    PaletteDB db;
    db.load();
    const Palette16 kept = Palette16::createGray256();

    struct Case {
        const char* prefix;
        int appended;
    };
    // The prefix is a plain text prefix, so "gimp" finds the same 39 palettes as "gimp/", and ""
    // finds all 693.
    const Case cases[]
        = {{"gimp/", 39}, {"gimp", 39}, {"", 693}, {"grunet/", 122}, {"grunet/midtones/", 40},
            {"tessal96", 24}, {"nothing/", 0}, {"Gimp/", 0}, {"fractint/2", 1}};
    for (const Case& c : cases) {
        // out starts with one palette to show that collectByPrefix appends without clearing.
        std::vector<Palette16> out {kept};
        db.collectByPrefix(c.prefix, out);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.appended) + 1) << c.prefix;
        EXPECT_EQ(out[0], kept) << c.prefix; // not cleared
        if (c.appended == 0)
            continue;
        // A run of the database, starting at the first match.
        const int first = db.findByName(out[1].getHint(Palette16::HINT_NAME));
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_EQ(out[i], db.at(first + static_cast<int>(i) - 1)) << c.prefix << " " << i;
    }
}

TEST(PaletteDBTest, LoadFromTextTrimsLinesAndSkipsEmptyOnes)
{
    PaletteDB db;
    // Whitespace around the line is trimmed, and the blank or whitespace-only lines produce no
    // palette.
    db.loadFromText("  a/b;ff8000;\r\n\r\n \t\r\n");
    ASSERT_EQ(db.size(), 1);
    const Palette16& p = db.at(0);
    ASSERT_EQ(p.colors.size(), 1u);
    // 0x80 scaled by 256 gives 32768.
    EXPECT_EQ(p.colors[0], Color16(65280, 32768, 0, 65535));
    EXPECT_EQ(p.hints.size(), 1u);
    EXPECT_EQ(p.getHint(Palette16::HINT_NAME), "a/b");
}

TEST(PaletteDBTest, LoadFromTextReadsEachLineForm)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"\r\n\n \x0b\t\n", {}, {}},
        // No line end behind the last line; LF only; no closing ";".
        {"x/1;000000;\nx/2;0000ff00ff00", {"x/1", "x/2"}, {1, 2}},
        // Pieces behind the closing ";" are ignored; upper-case digits count.
        {"x/1;ABCDEF;junk;more\r\n", {"x/1"}, {1}},
        // A CR inside the text is no line end; a CR LF's CR never reaches the colours.
        {"x/1;102030;\r\ny/2;405060;\r\n", {"x/1", "y/2"}, {1, 1}},
        // Names may repeat; findByName then finds the first.
        {"x/1;000000;\r\nx/1;ffffff;\r\n", {"x/1", "x/1"}, {1, 1}},
    };
    for (const Case& c : cases) {
        // A new capture for each case, created and destroyed inside the loop, so only one is alive
        // at a time.
        DBWarnings warnings;
        PaletteDB db;
        db.loadFromText(c.text);
        EXPECT_TRUE(warnings.messages.isEmpty()) << c.text;
        ASSERT_EQ(db.size(), static_cast<int>(c.names.size())) << c.text;
        for (int i = 0; i < db.size(); ++i) {
            EXPECT_EQ(db.at(i).getHint(Palette16::HINT_NAME), c.names[i]) << c.text;
            EXPECT_EQ(db.at(i).colors.size(), c.sizes[i]) << c.text;
        }
    }

    PaletteDB db;
    // 0x10, 0x20 and 0x30 scale to 0x1000, 0x2000 and 0x3000.
    db.loadFromText("x/1;102030;\r\nx/1;ffffff;\r\n");
    EXPECT_EQ(db.findByName("x/1"), 0);
    EXPECT_EQ(db.at(0).colors[0], Color16(0x1000, 0x2000, 0x3000, 65535));
    EXPECT_EQ(db.at(1).colors[0], Color16(65280, 65280, 65280, 65535));
}

// A malformed line costs only itself: the lines around it load, and the
// warning names the line and what is wrong with it.
TEST(PaletteDBTest, LoadFromTextSkipsMalformedLinesWithAWarning)
{
    DBWarnings warnings;
    PaletteDB db;
    // The line numbers in the warnings count every line from 1, including the empty fifth line.
    // g/3 has ten digits, which leaves four for its last colour, and g/4 and g/6 hold non-hex
    // characters.
    db.loadFromText("g/1;ff0000;\r\n"
                    "no separator here\r\n"
                    "g/2;00ff00;\r\n"
                    "g/3;0000ff00ff;\r\n"
                    "\r\n"
                    "g/4;00zz00;\r\n"
                    "g/5;0000ff;\r\n"
                    "g/6;00ff0-;\r\n");
    ASSERT_EQ(db.size(), 3);
    EXPECT_EQ(db.at(0).getHint(Palette16::HINT_NAME), "g/1");
    EXPECT_EQ(db.at(1).getHint(Palette16::HINT_NAME), "g/2");
    EXPECT_EQ(db.at(2).getHint(Palette16::HINT_NAME), "g/5");
    EXPECT_EQ(db.at(2).colors, std::vector<Color16> {Color16(0, 0, 65280, 65535)});
    EXPECT_EQ(warnings.messages,
        QStringList({QStringLiteral("Palette database: line 2 skipped, it has no \";\"."),
            QStringLiteral("Palette database: line 4 skipped, its last colour has fewer "
                           "than six hex digits."),
            QStringLiteral("Palette database: line 6 skipped, a colour holds a character "
                           "that is not a hex digit."),
            QStringLiteral("Palette database: line 8 skipped, a colour holds a character "
                           "that is not a hex digit.")}));
}

TEST(PaletteDBTest, LoadFromTextReplacesTheContents)
{
    PaletteDB db;
    db.loadFromText("a/1;000000;\r\na/2;000000;\r\n");
    // The second load discards the palettes of the first instead of adding to them.
    db.loadFromText("b/1;ffffff;\r\n");
    ASSERT_EQ(db.size(), 1);
    EXPECT_EQ(db.findByName("a/1"), -1);
    EXPECT_EQ(db.findByName("b/1"), 0);
}
