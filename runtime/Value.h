#pragma once

#include <string>
#include <variant>

namespace runtime
{
    // The runtime's variant: what a property read, a cell read or an event argument gives.
    // std::monostate is "no value" (an empty cell gives none); bool is a truth value
    // (a cell that does not exist gives false).
    using Value = std::variant<std::monostate, bool, int, double, std::string>;

    inline bool isText(const Value &v)
    {
        return std::holds_alternative<std::string>(v);
    }
    // No value and the empty text behave alike wherever a text is expected.
    inline std::string textOf(const Value &v)
    {
        if (const auto *s = std::get_if<std::string>(&v))
            return *s;
        return {};
    }
}
