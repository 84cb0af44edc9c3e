#pragma once

#include <string>
#include <string_view>

namespace runtime
{
    // Inside the system every text is GBK bytes; these convert at the edges.
    // A character that GBK cannot hold, and a byte that is not valid UTF-8, becomes "?".
    // Bytes that are not valid GBK (a lone lead byte at the end included) become U+FFFD.
    // Neither ever fails; each thread keeps its own converters.
    std::string gbkFromUtf8(std::string_view utf8);
    std::string utf8FromGbk(std::string_view gbk);
}

// A fixed text of the program, written once in UTF-8 and converted to GBK once.
#define GBK(utf8literal) ([]() -> const std::string & { static const std::string s = ::runtime::gbkFromUtf8(utf8literal); return s; }())
