/*
 * Searches and cuts byte strings for callers that count positions from 1 in an int, while
 * std::string counts from 0 in size_t. Each function checks its numbers before converting them, so
 * a negative value does not become a huge offset.
 */
#include "runtime/TextOps.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace
{
    // Longer texts than INT_MAX bytes cannot be addressed by a whole number; their tail is out of reach.
    std::size_t reachable(const std::string &text)
    {
        return std::min<std::size_t>(text.size(), INT_MAX);
    }
}

int runtime::FindSubText(const std::string &text, const std::string &needle, int start)
{
    if (needle.empty())
        return -1;
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= reachable(text))
        return -1;
    const std::size_t at = text.find(needle, from);
    // A match must begin within the first INT_MAX bytes, so the 1-based result still fits an int.
    if (at == std::string::npos || at >= reachable(text))
        return -1;
    return static_cast<int>(at) + 1;
}

std::string runtime::LeftText(const std::string &text, int count)
{
    if (count <= 0)
        return {};
    return text.substr(0, static_cast<std::size_t>(count));
}

std::string runtime::RightText(const std::string &text, int count)
{
    if (count <= 0)
        return {};
    // Capping at the length keeps the subtraction below from wrapping around.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(count));
    return text.substr(text.size() - n);
}

std::string runtime::MiddleText(const std::string &text, int start, int count)
{
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0)
        return {};
    // For "abcde", start 2 and count 3 read from offset 1 and give "bcd".
    return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count));
}

int runtime::TextLength(const std::string &text)
{
    return static_cast<int>(reachable(text));
}
