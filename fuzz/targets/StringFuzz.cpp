// The string helpers over any text: numbers, hex digits, wildcards, templates
// and the tokenizer end in a result or their own exception.

#include "FuzzSupport.h"

#include <map>
#include <string>

#include "utils/common/Exceptions.h"
#include "utils/common/HexUtil.h"
#include "utils/common/PathUtil.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first zero byte splits a pattern from a text.
    const std::size_t zero = text.find('\0');
    // Without a zero byte, the whole text becomes the first part and the second is empty. For
    // example, "a*" 0 "abc" gives "a*" and "abc".
    const std::string first = text.substr(0, zero);
    const std::string second = zero == std::string::npos ? std::string() : text.substr(zero + 1);

    try {
        StrUtil::parseInt(first.c_str());
    } catch (const NumberFormatException&) {
    } catch (const EmptyData&) { }
    try {
        StrUtil::strToDouble(first);
    } catch (const std::exception&) { }
    try {
        // pairToByte needs two characters, so shorter inputs skip it.
        if (first.size() >= 2)
            HexUtil::pairToByte(first[0], first[1]);
    } catch (const OutOfRangeError&) { }
    StrUtil::wildcardMatch(first, second);
    StrUtil::trim(text);
    StrUtil::toLower(text);
    const std::string expanded
        = StrUtil::substitute(first, {{'n', second}, {'f', "stem"}, {'i', "7"}});
    // Each template character may grow by at most the longest replacement plus a few bytes. With
    // "%n%n" and a second part "ab", the bound is 4 * 6 + 1 = 25.
    if (expanded.size() > first.size() * (second.size() + 4) + 1)
        fuzz::fail("a template expanded beyond its keys");
    PathUtil::extension(text, true);
    PathUtil::directory(text);
    PathUtil::fileName(text);

    // The third mode passes ',' as a single delimiter character, cast to int.
    for (int mode : {StringTokenizer::NEWLINE, StringTokenizer::WHITESPACE, int(',')}) {
        StringTokenizer tokens(text, mode);
        std::size_t n = 0;
        while (tokens.hasMoreTokens()) {
            tokens.nextToken();
            // More than text.size() + 2 tokens can only mean the tokenizer is not advancing.
            if (++n > text.size() + 2)
                fuzz::fail("more tokens than the text has room for");
        }
        try {
            // Once the tokens run out, nextToken must throw OutOfRangeException. Returning a value
            // instead reaches fail.
            tokens.nextToken();
            fuzz::fail("a token past the last");
        } catch (const OutOfRangeException&) { }
    }
    if (!second.empty()) {
        // Here the second part is used as the delimiter set over the first.
        StringTokenizer tokens(first, second);
        while (tokens.hasMoreTokens())
            tokens.nextToken();
    }
    return 0;
}
