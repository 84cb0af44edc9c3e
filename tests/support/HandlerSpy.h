#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/Runtime.h"

namespace testsupport
{
    // Wraps a handler table so that a test sees every handler the runtime calls, with its
    // arguments. Handlers named in passThrough still run; the others only are recorded.
    struct HandlerCall
    {
        std::string name;
        runtime::HandlerArgs args;
        bool operator==(const HandlerCall &) const = default;
    };

    inline std::vector<HandlerCall> &handlerCalls()
    {
        static std::vector<HandlerCall> calls;
        return calls;
    }

    inline runtime::HandlerTable spyOn(const runtime::HandlerTable &real, const std::set<std::string> &passThrough,
                                       std::optional<bool> answer = std::nullopt)
    {
        runtime::HandlerTable spied;
        for (const auto &[name, handler] : real)
        {
            const bool through = passThrough.count(name) > 0;
            spied[name] = [name = name, handler = handler, through,
                           answer](const runtime::HandlerArgs &args) -> std::optional<bool> {
                handlerCalls().push_back({name, args});
                return through ? handler(args) : answer;
            };
        }
        return spied;
    }
}
