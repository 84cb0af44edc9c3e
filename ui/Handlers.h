#pragma once

#include "runtime/Runtime.h"

namespace ui
{
    // Every handler that a form may bind, by the name the form uses.
    runtime::HandlerTable systemHandlers();
}
