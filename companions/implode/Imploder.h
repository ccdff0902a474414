// Packs data into the implode format (ImplodeFormat.h) as the module's `implode` entry point does.
//
// Repeats are found through chains of earlier positions that begin with the same two bytes, looked at a bounded number
// of steps back, and a match is taken only when its bits cost less than the literals that it replaces; a match is put
// off by one byte when the next position begins a longer one.
#pragma once

#include "interfaces/ImplodeModule.h"

namespace zentyr::implode {

/// All the state lives in `work`, of at least implodeWorkSize bytes. `type` and `dictionarySize` are only read.
ImplodeResult implodeData(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter,
                          unsigned type, unsigned dictionarySize);

} // namespace zentyr::implode
