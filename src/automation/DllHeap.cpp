// Routes the server's `new` and `delete` to the module heap. The array and non-throwing forms of the standard library
// forward to these. Only the server is built with this file: test programs bring an allocator of their own.

#include "support/system/ModuleHeap.h"

#include <new>

void* operator new(std::size_t size)
{
    if (void* block = zentyr::heapAlloc(size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    zentyr::heapFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    zentyr::heapFree(block);
}
