#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Splits a text once, at construction, and hands the tokens out in order.
// Only positions are stored; a token is cut out when it is asked for.
class StringTokenizer {
public:
    // Modes of the integer constructor; any other value is the code of a
    // separator character.
    static constexpr int NEWLINE = 0; // lines, at carriage return and line feed
    static constexpr int WHITESPACE = 1; // runs of codes 0 to 32, no empty tokens

    // A one-character separator splits at that character, a longer one at its
    // occurrences. Adjacent separators give empty tokens, as does a separator
    // at either end; an empty text gives none. An empty separator keeps the
    // text as one token.
    StringTokenizer(const std::string& text, const std::string& separator);
    // Splits at white space.
    explicit StringTokenizer(const std::string& text);
    StringTokenizer(const std::string& text, int mode);

    std::size_t tokenCount() const { return starts_.size(); }
    bool hasMoreTokens() const { return position_ != starts_.size(); }

    // The token at the read position, which then moves on; throws
    // OutOfRangeException when none is left.
    std::string nextToken();
    // Throws OutOfRangeException for an index at or beyond tokenCount().
    std::string tokenAt(std::size_t index) const;
    // Throws OutOfRangeException when there is no token.
    std::string firstToken() const;
    std::vector<std::string> tokens() const;
    // The read position back to the first token.
    void restart() { position_ = 0; }

private:
    void splitAtChar(char separator);
    void splitAtText(const std::string& separator);
    void splitAtWhitespace();
    void splitIntoLines();
    void add(std::size_t start, std::size_t length);

    std::string text_;
    std::size_t position_ = 0;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> lengths_;
};
