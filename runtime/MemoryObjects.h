#pragma once

#include <new>
#include <utility>

#include "runtime/Runtime.h"

// Objects whose storage comes from the runtime's memory service, so that it counts them too.
namespace runtime
{
    // A fatal runtime error when the memory is exhausted, as AllocMemory itself.
    template <typename T, typename... Args>
    T *createObject(Args &&...args)
    {
        return new (AllocMemory(sizeof(T))) T(std::forward<Args>(args)...);
    }

    // Destroys and releases the object, if any, and forgets it.
    template <typename T>
    void destroyObject(T *&object)
    {
        if (!object)
            return;
        object->~T();
        FreeMemory(object);
        object = nullptr;
    }
}
