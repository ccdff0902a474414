// The functions of the user function libraries, as the whole process sees them. A function is known by the index that
// the library manager gives it. While no manager is loaded there are no functions.
#pragma once

#include "formula/FormulaType.h"
#include "formula/RangeBounds.h"
#include "interfaces/UFManager.h"
#include "support/Status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

std::uint16_t getUserFunctionCount();
/// Ignores case.
bool findUserFunction(std::wstring_view name, std::uint16_t& index);
/// Null when the index names no function.
const UFFunctionInfo* getUserFunctionInfo(std::uint16_t index);
std::wstring getUserFunctionText(std::uint16_t index);
std::wstring getUserFunctionModuleName(std::uint16_t index);
std::wstring getUserFunctionTemplate(std::uint16_t index);

UFResult callUserFunction(std::uint16_t index, FLLibraryCallBlock& block);
UFResult calculateUserFunctionMemory(std::uint16_t index, FLLibraryArrayInfo& query);
std::wstring getUserFunctionErrorText(const FLLibraryCallBlock& block, UFResult result);

/// The evaluator's error for a library's result. Records nothing.
Status statusOfUserResult(UFResult result);
/// The same, recorded as the current error unless it is `ok`.
Status reportUserResult(UFResult result);

/// `none` for a code that names no type.
FormulaType userTypeToValueType(UFReturnType type);
UFParameterType valueTypeToUserType(FormulaType type);
/// Whether an argument of the type may be given for the declared parameter. Nothing is converted.
bool fitsUserParameter(FormulaType argument, UFParameterType declared);

// Libraries mark the ends that are excluded, the engine those that are included.
constexpr std::uint8_t toUserRangeFlags(RangeBounds bounds)
{
    return static_cast<std::uint8_t>(bounds ^ RangeBounds::bothIncluded);
}

constexpr RangeBounds fromUserRangeFlags(std::uint8_t flags)
{
    constexpr RangeBounds allFlags = RangeBounds::bothIncluded | RangeBounds::noLower | RangeBounds::noUpper;
    return (static_cast<RangeBounds>(flags) & allFlags) ^ RangeBounds::bothIncluded;
}

/// `ok` when `translateNumberToWords` can work. Records nothing.
Status getToWordsLoadStatus();
std::optional<std::wstring> translateNumberToWords(double value, int decimals, UFWordsForm form);

/// For the module's shut-down, after the last report has gone.
void unloadUserFunctionManager();

} // namespace zentyr
