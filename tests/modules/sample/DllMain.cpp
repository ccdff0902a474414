// A user function library with a function for each shape of argument and result, and some that misbehave.
#include "interfaces/UserFunctionLibrary.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace zentyr {
namespace {

using Parameter = UFParameterType;
using Return = UFReturnType;

// Numbers cross the interface multiplied by 100: 1 travels as 100, and 2.5 as 250.
constexpr double hundredths = 100;

// Undoes the scaling and drops the fraction: 300 gives 3, and 350 gives 3 as well. There must be
// at least one parameter, since the pointer is not tested.
int firstArgument(const FLLibraryParameter* parameters)
{
    return static_cast<int>(parameters->value.number[0] / hundredths);
}

// The parameters form a linked list in the order of the declaration, so a is the first node and b
// the next. The difference of two scaled numbers is scaled already: 500 less 200 is 300, which is
// 3.
UFResult __stdcall subtract(FLLibraryCallBlock* block)
{
    block->result.number[0] = block->parameters->value.number[0] - block->parameters->next->value.number[0];
    return UFResult::ok;
}

// Shows which type the server stated for an argument that was declared only as numeric. The code
// is scaled like any other number.
UFResult __stdcall typeCode(FLLibraryCallBlock* block)
{
    block->result.number[0] = static_cast<int>(block->parameters->type) * hundredths;
    return UFResult::ok;
}

/// Fills the whole buffer, without a terminator, when the text is too long for it.
UFResult __stdcall echoString(FLLibraryCallBlock* block)
{
    // A shorter text is padded with zeros up to ufTextBufferSize, so the result buffer must have
    // that full size even for a short text.
    std::strncpy(block->result.text[0], block->parameters->value.text[0], ufTextBufferSize);
    return UFResult::ok;
}

// The range flags lie outside the value, so copying the value alone would lose them.
UFResult __stdcall echoRange(FLLibraryCallBlock* block)
{
    block->result = block->parameters->value;
    *block->rangeFlags = *block->parameters->rangeFlags;
    return UFResult::ok;
}

// Hands the flags of the range out as a scaled number, so that a formula can read them.
UFResult __stdcall rangeFlags(FLLibraryCallBlock* block)
{
    block->result.number[0] = *block->parameters->rangeFlags * hundredths;
    return UFResult::ok;
}

// Boolean items are 16 bits wide here, and the item count has to be set for the result too. The
// items 1, 0, 0 come back as 0, 0, 1. The result needs room for as many items as the argument has.
UFResult __stdcall reverseBooleans(FLLibraryCallBlock* block)
{
    const auto* items = static_cast<const std::uint16_t*>(block->parameters->value.items);
    block->itemCount = block->parameters->itemCount;
    std::reverse_copy(items, items + block->itemCount, static_cast<std::uint16_t*>(block->result.items));
    return UFResult::ok;
}

// Each range takes two texts but only one flags entry: 3 ranges mean 6 strings to copy and 3
// flags. The result's items already point to buffers, which are filled in place; replacing the
// pointers would not fill them.
UFResult __stdcall echoStringRanges(FLLibraryCallBlock* block)
{
    block->itemCount = block->parameters->itemCount;
    for (int i = 0; i < 2 * block->itemCount; ++i)
        std::strcpy(static_cast<char**>(block->result.items)[i],
                    static_cast<char**>(block->parameters->value.items)[i]);
    std::copy_n(block->parameters->rangeFlags, block->itemCount, block->rangeFlags);
    return UFResult::ok;
}

// Tells how many items the array result will have, before the function itself runs: an argument of
// 500 asks for 5 items. Both sequence and overstate are measured by it.
UFResult __stdcall measureSequence(FLLibraryArrayInfo* query)
{
    query->itemCount = static_cast<std::uint16_t>(firstArgument(query->parameters));
    return UFResult::ok;
}

/// Fills the room that it asked for.
UFResult __stdcall sequence(FLLibraryCallBlock* block)
{
    // The item count is the one measured before, and each item is scaled: 3 items become 100, 200
    // and 300, that is 1, 2 and 3.
    for (int i = 0; i < block->itemCount; ++i)
        static_cast<double*>(block->result.items)[i] = (i + 1) * hundredths;
    return UFResult::ok;
}

// Misbehaves on purpose: it claims one item more than was measured and writes none, so the caller
// has to check the count before it reads the items.
UFResult __stdcall overstate(FLLibraryCallBlock* block)
{
    ++block->itemCount;
    return UFResult::ok;
}

// Returns its argument as the result code, so a formula can bring about any failure: SampleFail
// (7) passes 700 and returns code 7.
UFResult __stdcall fail(FLLibraryCallBlock* block)
{
    return static_cast<UFResult>(firstArgument(block->parameters));
}

// The text is the same for every code, and it is a literal that the caller must not free.
const wchar_t* __stdcall getErrorText(const FLLibraryCallBlock*)
{
    return L"The sample has failed.";
}

// The state that keepsState speaks of. It belongs to the module and not to a job: count raises it,
// startJob clears it, and saveState and restoreState carry it over.
std::int32_t counter = 0;

// Counts before it answers, so the first call after startJob gives 100, that is 1.
UFResult __stdcall count(FLLibraryCallBlock* block)
{
    block->result.number[0] = ++counter * hundredths;
    return UFResult::ok;
}

// Without this a job would go on counting from where the one before it stopped.
void __stdcall startJob(UFJob)
{
    counter = 0;
}

// Hands out the address of the live counter and no copy. The caller must read the bytes before the
// next count, and has nothing to free.
UFResult __stdcall saveState(UFJob, const void** state, std::uint32_t* size)
{
    *state = &counter;
    *size = sizeof counter;
    return UFResult::ok;
}

// Takes the bytes that saveState gave; no size comes with them, so there must be at least as many
// as the counter has. After a saved 2 the next count gives 3. Copying bytewise asks no alignment
// of the state.
UFResult __stdcall restoreState(UFJob, const void* state)
{
    std::memcpy(&counter, state, sizeof counter);
    return UFResult::ok;
}

// Runs at compile time for the signatures below, so a list longer than parameterTypes would fail
// to compile instead of writing past the array.
constexpr UFFunctionInfo describe(UFReturnType result, std::initializer_list<UFParameterType> parameters)
{
    UFFunctionInfo info{.returnType = result, .parameterCount = static_cast<std::uint16_t>(parameters.size())};
    std::ranges::copy(parameters, info.parameterTypes);
    return info;
}

// Each combination of types becomes one constant with static storage, whose address the function
// table can hold.
template <UFReturnType result, UFParameterType... parameters>
constexpr UFFunctionInfo signature = describe(result, {parameters...});

// With measuresArrayResult set, the table entry must also name a measuring function, as the two
// entries that use this do.
constexpr UFFunctionInfo measuredInfo{.returnType = Return::numberArray,
                                      .parameterCount = 1,
                                      .parameterTypes = {Parameter::number},
                                      .measuresArrayResult = 1};
constexpr UFFunctionInfo statefulInfo{.returnType = Return::number, .keepsState = 1};

// Each entry joins the declaration, its types, the function and, for a measured array, the
// function that measures it. The declaration and the types say the same thing twice, so a change
// to one needs the same change to the other.
constexpr UFFunctionEntry functions[] = {
    {L"Number SampleSubtract (a, b)", &signature<Return::number, Parameter::number, Parameter::number>, subtract,
     nullptr},
    {L"Number SampleTypeCode (x)", &signature<Return::number, Parameter::numeric>, typeCode, nullptr},
    {L"String SampleEcho (text)", &signature<Return::string, Parameter::string>, echoString, nullptr},
    {L"DateTime Range SampleEchoRange (r)", &signature<Return::dateTimeRange, Parameter::dateTimeRange>, echoRange,
     nullptr},
    {L"Number SampleRangeFlags (r)", &signature<Return::number, Parameter::numberRange>, rangeFlags, nullptr},
    {L"Boolean Array SampleReverse (a)", &signature<Return::booleanArray, Parameter::booleanArray>, reverseBooleans,
     nullptr},
    {L"String Range Array SampleEchoRanges (a)", &signature<Return::stringRangeArray, Parameter::stringRangeArray>,
     echoStringRanges, nullptr},
    {L"Number Array SampleSequence (n)", &measuredInfo, sequence, measureSequence},
    {L"Number Array SampleOverstate (n)", &measuredInfo, overstate, measureSequence},
    {L"Number SampleFail (code)", &signature<Return::number, Parameter::number>, fail, nullptr},
    {L"Number SampleCount ()", &statefulInfo, count, nullptr},
};

constexpr UFLibrary library{.functionCount = std::size(functions),
                            .functions = functions,
                            .getErrorText = getErrorText,
                            .startJob = startJob,
                            .saveState = saveState,
                            .restoreState = restoreState};

} // namespace

// The library and its table are constants of the module, so the pointer holds for as long as the
// module stays loaded and is not to be freed.
extern "C" const UFLibrary* __stdcall UFLGetLibrary()
{
    return &library;
}

} // namespace zentyr
