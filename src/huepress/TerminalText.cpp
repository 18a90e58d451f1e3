#include "huepress/TerminalText.h"

#include <iostream>
#include <string>

#include "utils/common/StrUtil.h"

namespace {

const char LEAD = '\xc2'; // the first byte of U+0080..U+00BF in UTF-8

} // namespace

bool ControlEscapingBuffer::put(const char* bytes, std::size_t count)
{
    std::string text;
    text.reserve(count + 1);
    if (heldLead_)
        text += LEAD;
    text.append(bytes, count);
    heldLead_ = !text.empty() && text.back() == LEAD;
    if (heldLead_)
        text.pop_back();
    // Escaped between the line feeds, which stay: visibleControls decides on
    // a 0xC2 by the byte after it alone, so text cut there, or before a held
    // 0xC2, comes out as the whole text would.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string shown = StrUtil::visibleControls(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        const auto size = static_cast<std::streamsize>(shown.size());
        if (target_->sputn(shown.data(), size) != size)
            return false;
        if (end == std::string::npos)
            return true;
        if (target_->sputc('\n') == traits_type::eof())
            return false;
        start = end + 1;
    }
}

ControlEscapingBuffer::int_type ControlEscapingBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return put(&byte, 1) ? c : traits_type::eof();
}

std::streamsize ControlEscapingBuffer::xsputn(const char* bytes, std::streamsize count)
{
    if (count <= 0)
        return 0;
    return put(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

// A held 0xC2 stays held: the rest of its character may still come.
int ControlEscapingBuffer::sync() { return target_->pubsync(); }

bool ControlEscapingBuffer::releaseHeldLead()
{
    if (!heldLead_)
        return true;
    heldLead_ = false;
    return !traits_type::eq_int_type(target_->sputc(LEAD), traits_type::eof());
}

bool ControlEscapingBuffer::finish()
{
    const bool written = releaseHeldLead();
    return target_->pubsync() == 0 && written;
}

bool ControlEscapingBuffer::writeAsIs(const std::string& text)
{
    const auto size = static_cast<std::streamsize>(text.size());
    return releaseHeldLead() && target_->sputn(text.data(), size) == size;
}

void writeAsIs(std::ostream& out, const std::string& text)
{
    auto* filter = dynamic_cast<ControlEscapingBuffer*>(out.rdbuf());
    if (filter == nullptr)
        out << text;
    else if (!filter->writeAsIs(text))
        out.setstate(std::ios_base::badbit);
}

EscapedStandardStreams::EscapedStandardStreams()
    : out_(std::cout.rdbuf()), err_(std::cerr.rdbuf()), outFilter_(out_), errFilter_(err_)
{
    std::cout.rdbuf(&outFilter_);
    std::cerr.rdbuf(&errFilter_);
}

EscapedStandardStreams::~EscapedStandardStreams()
{
    std::cout.flush();
    std::cerr.flush();
    outFilter_.finish();
    errFilter_.finish();
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
}
