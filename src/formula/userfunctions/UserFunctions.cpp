/*
 * Wraps the manager's entry points in plain functions and translates between the engine's types
 * and results and those of the libraries. Each wrapper asks for the manager anew and has an answer
 * ready for when there is none: zero, false, null, an empty text or an error code. One table
 * drives the type translation in both directions. Texts and memory that the manager hands out are
 * copied before they are given back, so callers own what they get.
 */
#include "formula/userfunctions/UserFunctions.h"

#include "formula/runtime/RuntimeMessages.h"
#include "formula/userfunctions/UFManagerLibrary.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cwchar>

namespace zentyr {
namespace {

using Parameter = UFParameterType;
using Return = UFReturnType;

/// One formula type, and the codes by which libraries know it.
struct TypeCodes
{
    FormulaType type;
    UFReturnType asResult;
    UFParameterType asParameter;
    // The wider code that accepts both number and currency. It stays none for types that are not
    // numeric.
    UFParameterType asEitherNumeric = Parameter::none;
};

// Every type, result code and exact parameter code stands in one row only, so a search by any of
// these columns has one answer. The wider numeric codes appear twice, once for number and once for
// currency, and cannot serve as a key.
constexpr TypeCodes typeCodes[] = {
    {FormulaType::number, Return::number, Parameter::number, Parameter::numeric},
    {FormulaType::currency, Return::currency, Parameter::currency, Parameter::numeric},
    {FormulaType::boolean, Return::boolean, Parameter::boolean},
    {FormulaType::date, Return::date, Parameter::date},
    {FormulaType::time, Return::time, Parameter::time},
    {FormulaType::dateTime, Return::dateTime, Parameter::dateTime},
    {FormulaType::string, Return::string, Parameter::string},
    {FormulaType::numberRange, Return::numberRange, Parameter::numberRange, Parameter::numericRange},
    {FormulaType::currencyRange, Return::currencyRange, Parameter::currencyRange, Parameter::numericRange},
    {FormulaType::dateRange, Return::dateRange, Parameter::dateRange},
    {FormulaType::timeRange, Return::timeRange, Parameter::timeRange},
    {FormulaType::dateTimeRange, Return::dateTimeRange, Parameter::dateTimeRange},
    {FormulaType::stringRange, Return::stringRange, Parameter::stringRange},
    {FormulaType::numberArray, Return::numberArray, Parameter::numberArray, Parameter::numericArray},
    {FormulaType::currencyArray, Return::currencyArray, Parameter::currencyArray, Parameter::numericArray},
    {FormulaType::booleanArray, Return::booleanArray, Parameter::booleanArray},
    {FormulaType::dateArray, Return::dateArray, Parameter::dateArray},
    {FormulaType::timeArray, Return::timeArray, Parameter::timeArray},
    {FormulaType::dateTimeArray, Return::dateTimeArray, Parameter::dateTimeArray},
    {FormulaType::stringArray, Return::stringArray, Parameter::stringArray},
    {FormulaType::numberRangeArray, Return::numberRangeArray, Parameter::numberRangeArray,
     Parameter::numericRangeArray},
    {FormulaType::currencyRangeArray, Return::currencyRangeArray, Parameter::currencyRangeArray,
     Parameter::numericRangeArray},
    {FormulaType::dateRangeArray, Return::dateRangeArray, Parameter::dateRangeArray},
    {FormulaType::timeRangeArray, Return::timeRangeArray, Parameter::timeRangeArray},
    {FormulaType::dateTimeRangeArray, Return::dateTimeRangeArray, Parameter::dateTimeRangeArray},
    {FormulaType::stringRangeArray, Return::stringRangeArray, Parameter::stringRangeArray},
};

// The member pointer chooses the column to search, so one function looks up by engine type or by
// library code. A key that is not found gives a row of none values, which callers can use without
// a test.
template <typename Key>
TypeCodes findCodes(Key key, Key TypeCodes::* column)
{
    const TypeCodes* row = std::ranges::find(typeCodes, key, column);
    return row == std::end(typeCodes) ? TypeCodes{FormulaType::none, Return::none, Parameter::none} : *row;
}

/// Calls one of the entry points that hand out a text, and gives a copy of that.
template <typename Entry, typename... Arguments>
std::wstring fetchText(Entry UFManagerLibrary::* entry, Arguments... arguments)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    wchar_t* text = nullptr;
    // What the entry point returns is ignored; only a text pointer that is no longer null counts
    // as success.
    if (manager)
        (manager->*entry)(arguments..., &text);
    if (!text)
        return {};
    // The text is freed after the returned string has been built from it. The null test above also
    // ensures that there is a manager here, since without one the pointer could not have been set.
    const ScopeExit giveBack([&] { manager->freeString(text); });
    return text;
}

} // namespace

std::uint16_t getUserFunctionCount()
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    return manager ? manager->getFunctionCount() : 0;
}

bool findUserFunction(std::wstring_view name, std::uint16_t& index)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // A string view need not end in a null character, so the name is copied into a string, which
    // lives until the call is over. Without a manager the index is left untouched.
    return manager && manager->lookUp(std::wstring(name).c_str(), &index);
}

const UFFunctionInfo* getUserFunctionInfo(std::uint16_t index)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    return manager ? manager->getFunctionInfo(index) : nullptr;
}

std::wstring getUserFunctionText(std::uint16_t index)
{
    return fetchText(&UFManagerLibrary::loadText, index);
}

std::wstring getUserFunctionModuleName(std::uint16_t index)
{
    return fetchText(&UFManagerLibrary::loadModuleName, index);
}

std::wstring getUserFunctionTemplate(std::uint16_t index)
{
    return fetchText(&UFManagerLibrary::loadTemplate, index);
}

std::wstring getUserFunctionErrorText(const FLLibraryCallBlock& block, UFResult result)
{
    // The error handler also delivers its text through a last pointer argument, so it can share
    // fetchText with the others.
    return fetchText(&UFManagerLibrary::errorHandler, &block, result);
}

UFResult callUserFunction(std::uint16_t index, FLLibraryCallBlock& block)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // The code for a missing manager has no case of its own in statusOfUserResult and so becomes
    // badCode there.
    return manager ? manager->call(index, &block) : UFResult::badCall;
}

UFResult calculateUserFunctionMemory(std::uint16_t index, FLLibraryArrayInfo& query)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // In measureResult a missing manager therefore looks like a library that failed to measure.
    return manager ? manager->measure(index, &query) : UFResult::badCall;
}

Status statusOfUserResult(UFResult result)
{
    switch (result) {
    case UFResult::ok: return Status::ok;
    case UFResult::libraryError: return EvaluatorError::userFunctionFailed;
    case UFResult::memoryFull: return Status::memoryFull;
    case UFResult::stringTooLong: return EvaluatorError::stringTooLong;
    case UFResult::divisionByZero: return EvaluatorError::divisionByZero;
    case UFResult::badArraySubscript: return EvaluatorError::badArraySubscript;
    case UFResult::badStringSubscript: return EvaluatorError::badStringSubscript;
    // Also catches numbers outside the enumeration, which a library could return.
    default: return EvaluatorError::badCode;
    }
}

Status reportUserResult(UFResult result)
{
    return result == UFResult::ok ? Status::ok : reportError(statusOfUserResult(result));
}

FormulaType userTypeToValueType(UFReturnType type)
{
    return findCodes(type, &TypeCodes::asResult).type;
}

UFParameterType valueTypeToUserType(FormulaType type)
{
    return findCodes(type, &TypeCodes::type).asParameter;
}

bool fitsUserParameter(FormulaType argument, UFParameterType declared)
{
    const TypeCodes codes = findCodes(argument, &TypeCodes::type);
    // A number argument fits a parameter declared as number or numeric, but not one declared as
    // currency. The test for none comes first because a string has none as its wider code, and
    // would otherwise match a parameter declared as none.
    return declared != Parameter::none && (declared == codes.asParameter || declared == codes.asEitherNumeric);
}

Status getToWordsLoadStatus()
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // The manager's number is taken over as a status without translation.
    return manager ? static_cast<Status>(manager->getToWordsStatus()) : UserFunctionError::toWordsModuleMissing;
}

std::optional<std::wstring> translateNumberToWords(double value, int decimals, UFWordsForm form)
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // Without a manager the handle is null, no words can be locked, and the result is empty. The
    // lock is declared after the memory and so is destroyed before it.
    const GlobalMemory memory(manager ? manager->translateToWords(value, decimals, form) : nullptr);
    const LockedGlobal<wchar_t> words(memory.get());
    if (!words)
        return std::nullopt;
    // The length is bounded by the size of the locked block, so a text without a terminator is not
    // read past its end, and whatever follows a terminator is dropped.
    return std::wstring(words.get(), wcsnlen(words.get(), words.span().size()));
}

void unloadUserFunctionManager()
{
    // From here on the wrappers above answer as if there were no functions, until loadInstance
    // succeeds again.
    UFManagerLibrary::unloadInstance();
}

} // namespace zentyr
