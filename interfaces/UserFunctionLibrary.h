// What a user function library must provide so that formulas can call its functions.
//
// A library is a DLL named ufl*.dll that lies beside ufmanager.dll and has one export, UFLGetLibrary. That describes
// its functions; the type checker then holds every call to the description.
//
// Numbers and currency amounts travel as doubles in hundredths. Dates are day numbers (1 January 2000 is 2451544) and
// times are seconds since midnight, both 32 bits wide with -1 for "none". Booleans are 16 bits wide. The strings of a
// call are in the ANSI code page; all other texts are UTF-16. All memory of a call belongs to the caller.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentyr {

enum class UFResult : std::int32_t {
    libraryError = -1, ///< the library's `getErrorText` tells more
    ok = 0,
    memoryFull = 1,
    stringTooLong = 2,
    divisionByZero = 3,
    badArraySubscript = 4,
    badStringSubscript = 5,
    badCall = 6,
};

enum class UFReturnType : std::uint32_t {
    none = 0,
    string = 1,
    number,
    date,
    boolean,
    currency,
    dateRange,
    numberRange,
    currencyRange,
    stringRange,
    stringArray = 10,
    numberArray,
    dateArray,
    booleanArray,
    currencyArray,
    time,
    dateTime,
    timeRange,
    dateTimeRange,
    timeArray,
    dateTimeArray = 20,
    numberRangeArray,
    currencyRangeArray,
    dateRangeArray,
    timeRangeArray,
    dateTimeRangeArray,
    stringRangeArray,
};

/// The `numeric` types accept numbers and currency amounts alike; the library receives both as currency.
enum class UFParameterType : std::uint32_t {
    none = 0,
    number = 1,
    currency = 2,
    numeric = 3,
    boolean = 5,
    date = 6,
    string = 7,
    numberRange = 8,
    currencyRange = 9,
    numericRange = 10,
    dateRange = 13,
    stringRange = 14,
    numberArray = 15,
    currencyArray = 16,
    numericArray = 17,
    booleanArray = 19,
    dateArray = 20,
    stringArray = 21,
    time = 23,
    dateTime = 24,
    timeRange = 25,
    dateTimeRange = 26,
    timeArray = 27,
    dateTimeArray = 28,
    numberRangeArray = 29,
    currencyRangeArray = 30,
    numericRangeArray = 31,
    dateRangeArray = 32,
    timeRangeArray = 33,
    dateTimeRangeArray = 34,
    stringRangeArray = 35,
};

/// The bits of a range's flag byte. 0 is a range that includes both its ends.
namespace UFRangeFlag {
inline constexpr std::uint8_t upperExcluded = 1;
inline constexpr std::uint8_t lowerExcluded = 2;
inline constexpr std::uint8_t noUpperBound = 4;
inline constexpr std::uint8_t noLowerBound = 8;
} // namespace UFRangeFlag

inline constexpr std::size_t ufMaxParameters = 50;
inline constexpr std::uint16_t ufMaxArraySize = 1000;
/// The size of the buffer for a string result, terminator included.
inline constexpr std::uint16_t ufTextBufferSize = 255;

/// Tells one run of a report from another.
using UFJob = std::uint32_t;

#pragma pack(push, 1)

struct UFDateTime
{
    std::int32_t day;
    std::int32_t seconds;
};

/// A simple value is the first entry of the member for its type, and a range both entries, the lower end first. An
/// array is `items`: the values one after another (strings as pointers, ranges as pairs).
union UFValue {
    double number[2];
    std::uint16_t boolean;
    std::int32_t date[2];
    std::int32_t time[2];
    UFDateTime dateTime[2];
    char* text[2];
    void* items;
};

/// One argument of a call.
struct FLLibraryParameter
{
    std::uint16_t size = sizeof(FLLibraryParameter);
    FLLibraryParameter* next = nullptr;
    std::uint16_t itemCount = 0;
    UFParameterType type = UFParameterType::none;
    UFValue value = {};
    std::uint8_t* rangeFlags = nullptr; ///< one byte for each range
};

/// One call. The caller prepares `result` with buffers for strings and arrays; the function fills them, and leaves the
/// pointers as they are.
struct FLLibraryCallBlock
{
    std::uint16_t size = sizeof(FLLibraryCallBlock);
    UFValue result = {};
    std::uint16_t itemCount = 0; ///< of an array result: on entry the room, on return the items filled in
    std::uint16_t functionIndex = 0;
    std::uint32_t reserved = 0;
    FLLibraryParameter* parameters = nullptr;
    UFJob job = 0;
    std::uint8_t* rangeFlags = nullptr; ///< one byte for each range of the result
};

/// Asks how much room the array result of a call will need.
struct FLLibraryArrayInfo
{
    std::uint16_t size = sizeof(FLLibraryArrayInfo);
    std::uint32_t version = 1;
    std::uint16_t itemCount = ufMaxArraySize;
    std::uint16_t stringSize = ufTextBufferSize; ///< of the longest string, terminator included
    std::uint32_t reserved = 0;
    FLLibraryParameter* parameters = nullptr;
};

#pragma pack(pop)

struct UFFunctionInfo
{
    std::uint32_t size = sizeof(UFFunctionInfo);
    UFReturnType returnType = UFReturnType::none;
    std::uint16_t parameterCount = 0;
    UFParameterType parameterTypes[ufMaxParameters] = {};
    std::uint16_t printTimeOnly = 0; ///< can only be evaluated while records are printed
    std::uint16_t keepsState = 0;    ///< the library's state must be saved and restored as pages are revisited
    std::uint32_t reserved[2] = {};
    std::uint32_t measuresArrayResult = 0; ///< the function's entry has `measure`
    std::uint32_t reservedPerParameter[ufMaxParameters] = {};
    std::uint32_t engineHint = 0; ///< for the record engine; 0 unless a library has a reason
};

struct UFFunctionEntry
{
    const wchar_t* prototype; ///< such as "Number Discount (price, percent)": the name is the word before the bracket
    const UFFunctionInfo* info;
    UFResult(__stdcall* call)(FLLibraryCallBlock* block);
    UFResult(__stdcall* measure)(FLLibraryArrayInfo* query); ///< may be null
};

/// All that a library offers; it stays valid while the library is loaded. Any of the five functions may be null.
struct UFLibrary
{
    std::uint32_t size = sizeof(UFLibrary);
    std::uint16_t functionCount = 0;
    const UFFunctionEntry* functions = nullptr;
    /// Why the call has just given `libraryError`. The text stays the library's.
    const wchar_t*(__stdcall* getErrorText)(const FLLibraryCallBlock* block) = nullptr;
    void(__stdcall* startJob)(UFJob job) = nullptr;
    void(__stdcall* endJob)(UFJob job) = nullptr;
    /// The state stays the library's, and is copied at once.
    UFResult(__stdcall* saveState)(UFJob job, const void** state, std::uint32_t* size) = nullptr;
    UFResult(__stdcall* restoreState)(UFJob job, const void* state) = nullptr;
};

extern "C" const UFLibrary* __stdcall UFLGetLibrary();

static_assert(sizeof(void*) != 4 || (sizeof(FLLibraryParameter) == 32 && offsetof(FLLibraryParameter, value) == 12));
static_assert(sizeof(void*) != 4 || (sizeof(FLLibraryCallBlock) == 38 && offsetof(FLLibraryCallBlock, job) == 30));
static_assert(sizeof(void*) != 4 || (sizeof(FLLibraryArrayInfo) == 18 && sizeof(UFFunctionEntry) == 16));
static_assert(offsetof(UFFunctionInfo, parameterTypes) == 12 && offsetof(UFFunctionInfo, printTimeOnly) == 212);
static_assert(offsetof(UFFunctionInfo, measuresArrayResult) == 224 && offsetof(UFFunctionInfo, engineHint) == 428);

} // namespace zentyr
