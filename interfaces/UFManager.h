// The exports of ufmanager.dll, which finds the user function libraries, calls their functions for the server, and
// turns numbers into words.
//
// The manager numbers all functions of all libraries from 0, library by library. The numbers hold from the first
// UFManagerInitialize to the last UFManagerTerminate.
#pragma once

#include "interfaces/UserFunctionLibrary.h"

#include <windows.h>

#include <string_view>

namespace zentyr {

inline constexpr wchar_t ufManagerFileName[] = L"ufmanager.dll";

/// One library that has a function in use.
struct UFLibraryInfo
{
    static constexpr std::size_t nameCapacity = 256;

    std::uint16_t size = sizeof(UFLibraryInfo);
    std::uint16_t functionCount = 0;
    const UFFunctionEntry* functions = nullptr;
    wchar_t name[nameCapacity] = {}; ///< the file's name without its extension
};

static_assert(sizeof(void*) != 4 || (sizeof(UFLibraryInfo) == 520 && offsetof(UFLibraryInfo, name) == 8));

/// How UFManagerTranslateNumberToWordsUnicode writes 1234.5 with two decimals.
enum class UFWordsForm : int {
    cheque = 0,      ///< one thousand two hundred thirty-four and 50 / 100
    spoken = 1,      ///< one thousand two hundred thirty-four point five zero
    capitalised = 2, ///< One Thousand Two Hundred Thirty-Four and 50 / 100
};

/// The name in a function's prototype: the last word before the bracket.
constexpr std::wstring_view functionNameOf(std::wstring_view prototype)
{
    constexpr std::wstring_view blanks = L" \t";
    prototype = prototype.substr(0, prototype.find(L'('));
    prototype = prototype.substr(0, prototype.find_last_not_of(blanks) + 1);
    return prototype.substr(prototype.find_last_of(blanks) + 1);
}

extern "C" {

/// 0, or the server's status for what went wrong. Each success is matched by one UFManagerTerminate.
std::uint16_t __stdcall UFManagerInitialize(std::uint16_t argument);
void __stdcall UFManagerTerminate();
/// The major version in the high byte, the minor in the low.
std::uint16_t __stdcall UFManagerGetVersion();

std::uint16_t __stdcall UFManagerGetNUserFunctions();
/// Ignores case.
BOOL __stdcall UFManagerLookUpUF(const wchar_t* name, std::uint16_t* index);
/// Null for an index that names no function.
const UFFunctionInfo* __stdcall UFManagerGetFunctionInfo(std::uint16_t index);

// Each text is null on failure, and otherwise goes back through UFManagerFreeString.

/// The function with its parameters: "Discount (price, percent)".
void __stdcall UFManagerLoadUFText(std::uint16_t index, wchar_t** text);
/// What an editor inserts for a call: "Discount (, )".
void __stdcall UFManagerLoadUFTemplate(std::uint16_t index, wchar_t** text);
void __stdcall UFManagerLoadUFModuleName(std::uint16_t index, wchar_t** text);
/// The library's own words for the call that has just given `libraryError`.
void __stdcall UFManagerErrorHandler(const FLLibraryCallBlock* block, UFResult result, wchar_t** text);
void __stdcall UFManagerFreeString(wchar_t* text);

void __stdcall UFManagerUsingFunction(std::uint16_t index);
void __stdcall UFManagerNotUsingFunction(std::uint16_t index);
std::uint16_t __stdcall UFManagerGetNInUseUFLs();
UFResult __stdcall UFManagerGetNthInUseUFLInfo(std::uint16_t n, std::uint16_t* firstIndex, UFLibraryInfo* info);

UFResult __stdcall UFManagerCallUFEntry(std::uint16_t index, FLLibraryCallBlock* block);
UFResult __stdcall UFManagerCallUFMemCalc(std::uint16_t index, FLLibraryArrayInfo* query);

void __stdcall UFManagerStartJob(UFJob job);
void __stdcall UFManagerEndJob(UFJob job);
/// The state stays the library's: copy it at once.
UFResult __stdcall UFManagerSaveUFLState(UFJob job, const wchar_t* library, const void** state, std::uint32_t* size);
UFResult __stdcall UFManagerRestoreUFLState(UFJob job, const wchar_t* library, const void* state);

/// 0 when numbers can be turned into words, else the server's status for why not.
std::uint16_t __stdcall UFManagerGetZTToWordsDLLLoadStatus();
/// Global memory that holds the text and belongs to the caller; null when the number cannot be put into words.
HGLOBAL __stdcall UFManagerTranslateNumberToWordsUnicode(double value, int decimals, UFWordsForm form);

} // extern "C"

} // namespace zentyr
