// The outside compression module that packs the data of older report files. It is looked for once, on first need:
// beside this module, among the shared modules, then in the Windows folders. The process keeps one holder. The module's
// calls are those of interfaces/ImplodeModule.h.
#pragma once

#include "interfaces/ImplodeModule.h"

namespace zentyr {

/// What the two calls below give when the module is not loaded or lacks the entry. The module's own success is 0.
constexpr int implodeUnavailable = -1;

/// Whether the module is loaded. Not finding it is no error.
bool loadImplodeLibrary();
void releaseImplodeLibrary();

int callImplode(ImplodeReadCallback read, ImplodeWriteCallback write, char* workBuffer, void* parameter,
                unsigned* compressionType, unsigned* dictionarySize);
int callExplode(ImplodeReadCallback read, ImplodeWriteCallback write, char* workBuffer, void* parameter);

} // namespace zentyr
