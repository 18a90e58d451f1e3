/*
 * Splits a text once, at construction, into tokens. Each token is stored as a start offset and a
 * length in two parallel vectors that point into the tokenizer's own copy of the text, and the
 * token strings are cut out only when asked for. There are three splitting rules: at a separator
 * text (empty pieces are kept), at runs of bytes up to 32, and into lines (extra line-end
 * characters give empty tokens). nextToken walks the tokens with a cursor, while tokenAt,
 * firstToken and tokens read by index without moving it. Any index past the end throws
 * OutOfRangeException.
 */
#include "utils/common/StringTokenizer.h"

#include "utils/common/Exceptions.h"

namespace {

// Every byte up to 32 is blank, so all control characters separate tokens, not only the white
// space of StrUtil.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

} // namespace

StringTokenizer::StringTokenizer(const std::string& text, const std::string& separator)
    : text_(text)
{
    // A one-character separator also ends in splitAtText, so both paths produce the same tokens.
    if (separator.size() == 1)
        splitAtChar(separator[0]);
    else
        splitAtText(separator);
}

StringTokenizer::StringTokenizer(const std::string& text) : text_(text) { splitAtWhitespace(); }

StringTokenizer::StringTokenizer(const std::string& text, int mode) : text_(text)
{
    // NEWLINE and WHITESPACE choose a rule, and any other mode value is taken as the separator
    // character itself.
    if (mode == NEWLINE)
        splitIntoLines();
    else if (mode == WHITESPACE)
        splitAtWhitespace();
    else
        splitAtChar(static_cast<char>(mode));
}

void StringTokenizer::add(std::size_t start, std::size_t length)
{
    starts_.push_back(start);
    lengths_.push_back(length);
}

void StringTokenizer::splitAtChar(char separator) { splitAtText(std::string(1, separator)); }

void StringTokenizer::splitAtText(const std::string& separator)
{
    if (text_.empty())
        return;
    // An empty separator leaves the whole text as a single token. An empty text gives no tokens at
    // all.
    if (separator.empty()) {
        add(0, text_.size());
        return;
    }
    // Example: "a,,b," split at "," gives "a", "", "b" and "", so empty pieces between and after
    // separators are kept.
    std::size_t a = 0;
    for (;;) {
        const std::size_t b = text_.find(separator, a);
        if (b == std::string::npos) {
            add(a, text_.size() - a);
            return;
        }
        add(a, b - a);
        a = b + separator.size();
        if (a == text_.size()) {
            add(a, 0);
            return;
        }
    }
}

void StringTokenizer::splitAtWhitespace()
{
    std::size_t i = 0;
    const std::size_t n = text_.size();
    while (i < n) {
        while (i < n && isBlank(text_[i]))
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        while (i < n && !isBlank(text_[i]))
            ++i;
        add(start, i - start);
    }
}

void StringTokenizer::splitIntoLines()
{
    const std::size_t n = text_.size();
    std::size_t pos = 0;
    // Each line-end character at the very start gives its own empty token.
    while (pos < n && isLineEnd(text_[pos])) {
        add(pos, 0);
        ++pos;
    }
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && !isLineEnd(text_[end]))
            ++end;
        add(pos, end - pos);
        if (end == n)
            break;
        // A text ending in exactly one line end gets a final empty token: "a\n" gives "a" and "".
        if (end == n - 1)
            add(n, 0);
        std::size_t next = end + 1;
        // Each further line-end character adds an empty token, so a CR LF pair inside "a\r\nb"
        // yields "a", "" and "b".
        while (next < n && isLineEnd(text_[next])) {
            add(next, 0);
            ++next;
        }
        pos = next;
    }
}

std::string StringTokenizer::nextToken()
{
    // The cursor throws once every token has been handed out, and it is never moved back.
    if (position_ >= starts_.size())
        throw OutOfRangeException();
    return tokenAt(position_++);
}

std::string StringTokenizer::tokenAt(std::size_t index) const
{
    if (index >= starts_.size())
        throw OutOfRangeException();
    return text_.substr(starts_[index], lengths_[index]);
}

// firstToken throws for a text without tokens, such as an empty text.
std::string StringTokenizer::firstToken() const { return tokenAt(0); }

std::vector<std::string> StringTokenizer::tokens() const
{
    std::vector<std::string> result;
    result.reserve(starts_.size());
    for (std::size_t i = 0; i < starts_.size(); ++i)
        result.push_back(tokenAt(i));
    return result;
}
