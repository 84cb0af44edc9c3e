/*
 * Hands out malloc blocks and remembers their addresses in a set, so that FreeMemory can tell its
 * own blocks from other pointers, which it only counts.
 */
#include <cstdlib>
#include <unordered_set>

#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

namespace runtime
{
    namespace
    {
        std::unordered_set<void *> &liveBlocks()
        {
            static std::unordered_set<void *> blocks;
            return blocks;
        }

        std::size_t foreignFrees = 0;
    }

    void *AllocMemory(std::size_t bytes)
    {
        // malloc(0) may return null, which would pass for exhausted memory, so an empty request
        // gets one byte.
        void *block = std::malloc(bytes == 0 ? 1 : bytes);
        if (!block)
        {
            FatalRuntimeError(std::nullopt, GBK("分配 ") + std::to_string(bytes) + GBK(" 字节内存失败!"));
        }
        liveBlocks().insert(block);
        return block;
    }

    void FreeMemory(void *block)
    {
        // Not a block of ours (none, or a fixed text of the program): nothing to release.
        if (!block)
            return;
        if (liveBlocks().erase(block) == 0)
        {
            ++foreignFrees;
            return;
        }
        std::free(block);
    }

    std::size_t LiveMemoryBlocks()
    {
        return liveBlocks().size();
    }

    std::size_t ForeignMemoryFrees()
    {
        return foreignFrees;
    }
}
