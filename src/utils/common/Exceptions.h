#pragma once
#include <exception>
#include <string>
#include <utility>

// The library's exception types. Catchers tell them apart by type, and
// DescribedException carries its texts for display.

// A failure with a short caption (a box title such as "Error on parsing GIMP
// palette") and a message that explains it, often naming a file.
class DescribedException : public std::exception {
public:
    DescribedException(std::string caption, std::string message)
        : caption_(std::move(caption)), message_(std::move(message))
    { }

    const std::string& getCaption() const { return caption_; }
    const std::string& getMessage() const { return message_; }

private:
    std::string caption_;
    std::string message_;
};

// A character that is not a hexadecimal digit.
class OutOfRangeError : public std::exception { };

// A token past the last one was asked of a StringTokenizer.
class OutOfRangeException : public std::exception { };

// A character that is not a decimal digit in an integer text.
class NumberFormatException : public std::exception { };

// A missing or empty integer text.
class EmptyData : public std::exception { };

// A checked line was asked of a LineReader that has none left, has no file,
// or whose file failed while it was read.
class NoMoreLinesException : public std::exception {
public:
    const char* what() const noexcept override { return "No line could be read."; }
};
