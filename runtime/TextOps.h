#pragma once

#include <string>

namespace runtime
{
    // Byte-based text operations of the runtime; positions are 1-based.
    // 1-based byte position of the first occurrence of needle at or after start (1 when omitted, and
    // a start below 1 counts as 1); -1 when absent. The empty needle is never found.
    int FindSubText(const std::string &text, const std::string &needle, int start = 1);
    // A count of 0 or less gives the empty text; a count past the end stops at the end.
    std::string LeftText(const std::string &text, int count);
    std::string RightText(const std::string &text, int count);
    // A start outside the text gives the empty text.
    std::string MiddleText(const std::string &text, int start, int count);
    int TextLength(const std::string &text);
}
