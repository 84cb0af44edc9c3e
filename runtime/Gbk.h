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

    // Path texts must reach the file system exactly as chosen, so they go through GB18030: the
    // same bytes as GBK for every GBK character, and four-byte codes for every other one. Bytes
    // that are not valid UTF-8 (or GB18030) become "?" (or U+FFFD) as above.
    std::string pathTextFromUtf8(std::string_view utf8);
    std::string utf8FromPathText(std::string_view pathText);
}

// A fixed text of the program, written once in UTF-8 and converted to GBK once.
#define GBK(utf8literal)                                                                                               \
    ([]() -> const std::string & {                                                                                     \
        static const std::string s = ::runtime::gbkFromUtf8(utf8literal);                                              \
        return s;                                                                                                      \
    }())
