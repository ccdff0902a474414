// The entry points of implode.dll (interfaces/ImplodeModule.h). They allocate nothing and throw nothing.
#include "companions/implode/Exploder.h"
#include "companions/implode/Imploder.h"

using namespace zentyr;

extern "C" {

// Both pointers are tested before they are read, each with a result code of its own; the callbacks
// and the work area go on to implodeData as they came.
unsigned __cdecl implode(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter,
                         unsigned* type, unsigned* dictionarySize)
{
    if (!type)
        return static_cast<unsigned>(ImplodeResult::invalidType);
    if (!dictionarySize)
        return static_cast<unsigned>(ImplodeResult::invalidDictionarySize);
    // Named in full because plain `implode` would here also mean the function itself.
    return static_cast<unsigned>(zentyr::implode::implodeData(read, write, work, parameter, *type, *dictionarySize));
}

unsigned __cdecl explode(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter)
{
    // Takes no type or dictionary size, as explodeData reads both from the data.
    return static_cast<unsigned>(zentyr::implode::explodeData(read, write, work, parameter));
}

} // extern "C"
