// Holds the blocks that the program asks of the system's allocators (the heap, global memory, the C library, COM's
// task memory, strings and committed pages) to the limit that GuardPages sets for `new`: a size read from a damaged
// file must have been checked before it reaches any of them.
#pragma once

#include <cstddef>

namespace zentyr::stress {

/// Routes this program's imports of those allocators through checks that call `onLarger`, in place of allocating, for
/// each block of more than `bytes`. The modules that the program loads keep their own imports.
void limitSystemBlocks(std::size_t bytes, void (*onLarger)(std::size_t requested));

} // namespace zentyr::stress
