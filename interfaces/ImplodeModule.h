// The exports of implode.dll, which packs data into the implode format and unpacks it again. Older saved data and the
// sample pictures of database picture objects are stored in it. The server finds the module beside itself, among the
// shared modules or in the Windows folders, binds the two entry points below by their names and calls them with the C
// calling convention:
//
//     implode(read, write, work, parameter, &type, &dictionarySize)   packs all that `read` gives; 0 is success
//     explode(read, write, work, parameter)                           unpacks all that `read` gives; 0 is success
//
// `work` is the caller's scratch memory, of implodeWorkSize or explodeWorkSize bytes: the module keeps all of its
// state there and allocates nothing. `parameter` is passed on to the callbacks untouched. The read callback fills
// its buffer with up to `*size` bytes and answers their number, 0 at the end of the data; the write callback takes
// `*size` bytes, and lowers `*size` when it could not take them all, which ends the call with `aborted`.
#pragma once

#include <cstddef>

namespace zentyr {

inline constexpr wchar_t implodeModuleFileName[] = L"implode.dll";

namespace implodeEntryPoint {
inline constexpr char implode[] = "implode";
inline constexpr char explode[] = "explode";
} // namespace implodeEntryPoint

using ImplodeReadCallback = unsigned(__cdecl*)(char* buffer, unsigned* size, void* parameter);
using ImplodeWriteCallback = void(__cdecl*)(char* buffer, unsigned* size, void* parameter);

using ImplodeEntry = unsigned(__cdecl*)(ImplodeReadCallback read, ImplodeWriteCallback write, char* work,
                                        void* parameter, unsigned* type, unsigned* dictionarySize);
using ExplodeEntry = unsigned(__cdecl*)(ImplodeReadCallback read, ImplodeWriteCallback write, char* work,
                                        void* parameter);

inline constexpr std::size_t implodeWorkSize = 36312;
inline constexpr std::size_t explodeWorkSize = 12596;

/// How literal bytes are stored: as they are, or in a code that favours the characters of text.
enum class ImplodeType : unsigned { binary = 0, ascii = 1 };

/// The dictionary sizes, in bytes, that `implode` accepts: how far back a repeated string may be found.
inline constexpr unsigned implodeDictionarySizes[] = {1024, 2048, 4096};

/// What the entry points answer.
enum class ImplodeResult : unsigned {
    ok = 0,
    invalidDictionarySize = 1,
    invalidType = 2,
    badData = 3, ///< not in the implode format, damaged or cut short
    aborted = 4, ///< the write callback did not take the bytes
};

} // namespace zentyr
