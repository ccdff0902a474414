// Unpacks data in the implode format (ImplodeFormat.h) as the module's `explode` entry point does.
//
// The input comes from a file and is never trusted: a header, code or distance that the format does not allow, or
// data that ends before its end marker, gives `badData`. The work runs in time linear in the output, and the output
// is bounded by what the input can describe (a little over 500 bytes for each 10 bits), so damaged data cannot make
// it hang.
#pragma once

#include "interfaces/ImplodeModule.h"

namespace zentyr::implode {

/// All the state lives in `work`, of at least explodeWorkSize bytes.
ImplodeResult explodeData(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter);

} // namespace zentyr::implode
