// A formula's call of a function of a user function library: the arguments go out in the library's records, and the
// result comes back through buffers that are checked before they are believed.
#include "formula/FLFormulaInterface.h"
#include "formula/library/FunctionLibrary.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/userfunctions/UserFunctions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory_resource>

namespace zentyr {
namespace {

/// The bytes that one simple value of a type's base takes in a library's record or table.
std::size_t cellSize(FormulaType type)
{
    // A string cell holds only a pointer; its characters lie in a separate buffer.
    return baseType(type) == FormulaType::string ? sizeof(char*) : fixedValueSize(toValueType(baseType(type)));
}

std::size_t cellsPerItem(FormulaType type)
{
    return isRangeType(type) ? 2 : 1;
}

/// The items of an array; any other value is its own only item.
std::span<FLValue> itemsOf(FLValue& value)
{
    return value.isArray() ? std::span(value.items()) : std::span(&value, 1);
}

/// The two ends of a range, or a simple value itself.
std::span<FLValue> cellsOf(FLValue& item)
{
    return item.isRange() ? std::span(item.items()) : std::span(&item, 1);
}

/// Owns all the memory of one call.
class LibraryCall
{
public:
    LibraryCall(FLCall& call, const UFFunctionInfo& info)
        : m_call(call), m_info(info), m_resultType(userTypeToValueType(info.returnType))
    {
        m_block.functionIndex = call.libraryIndex();
        m_block.job = call.host().getUserFunctionJob();
    }

    // The order matters: measuring an array result passes the finished parameter list to the
    // library, and the call needs the result buffers in place. The result is read only after the
    // library has answered ok.
    Status run()
    {
        // Each parameter is put at the head of the list, so the arguments are taken from last to
        // first. With three of them, adding 3, 2 and 1 leaves the list as 1, 2, 3. Arguments count
        // from 1, the declared types from 0.
        for (int n = m_call.count(); n >= 1; --n)
            RETURN_IF_ERROR(addParameter(m_call.argument(n), m_info.parameterTypes[n - 1]));
        RETURN_IF_ERROR(prepareResult());
        const UFResult result = callUserFunction(m_call.libraryIndex(), m_block);
        return result == UFResult::ok ? takeResult() : reportFailure(result);
    }

private:
    template <typename Item>
    Item* allocate(std::size_t count)
    {
        // Even a count of zero gets room for one item, so the pointer is never null. The default
        // alignment suits any fundamental type, which lets a table of bytes hold doubles and
        // pointers. No item is destroyed singly; the memory goes when the call object goes.
        auto* items = static_cast<Item*>(m_memory.allocate(std::max<std::size_t>(count, 1) * sizeof(Item)));
        std::uninitialized_value_construct_n(items, count);
        return items;
    }

    template <typename Scalar>
    static void store(std::byte* cell, Scalar scalar)
    {
        std::memcpy(cell, &scalar, sizeof scalar);
    }

    /// The cells of a value lie in the record itself, and those of an array in a table that the record points at.
    std::byte* makeCells(UFValue& value, FormulaType type, std::size_t itemCount)
    {
        if (!isArrayType(type))
            return reinterpret_cast<std::byte*>(&value);
        // The table counts cells, not items: an array of three date ranges takes 3 * 2 = 6 date
        // cells.
        std::byte* table = allocate<std::byte>(itemCount * cellsPerItem(type) * cellSize(type));
        value.items = table;
        return table;
    }

    // Arguments

    void writeCell(std::byte* cell, const FLValue& value)
    {
        switch (value.type()) {
        case FormulaType::boolean: return store(cell, std::uint16_t{value.flag()});
        case FormulaType::date: return store(cell, value.day());
        case FormulaType::time: return store(cell, value.seconds());
        case FormulaType::dateTime: return store(cell, value.dateTime());
        case FormulaType::string: {
            const std::string text = toMultiByte(value.text());
            // The extra character is the terminator. It is already zero from allocate, and
            // text.copy does not write one. The copy lives as long as the call object, so the
            // stored pointer holds throughout the call.
            char* copy = allocate<char>(text.size() + 1);
            text.copy(copy, text.size());
            return store(cell, copy);
        }
        default: return store(cell, value.scaled());
        }
    }

    /// In front of those added before.
    Status addParameter(FLValue& argument, UFParameterType declared)
    {
        const FormulaType type = argument.type();
        const std::span<FLValue> items = itemsOf(argument);
        // The size is checked before the count is narrowed to 16 bits below.
        if (!fitsUserParameter(type, declared) || items.size() > ufMaxArraySize)
            return EvaluatorError::badCode;

        FLLibraryParameter& parameter = *allocate<FLLibraryParameter>(1);
        parameter.next = m_block.parameters;
        m_block.parameters = &parameter;
        // Only a parameter declared as one of the numeric kinds can differ from the argument's own
        // code here. The library is then told currency: a number array given for numericArray goes
        // out as currencyArray, while one given for numberArray keeps its code.
        const bool isExact = valueTypeToUserType(type) == declared;
        parameter.type = isExact ? declared : valueTypeToUserType(withBaseType(type, FormulaType::currency));
        // Zero marks a value that is no array, although one item is still written for it.
        parameter.itemCount = argument.isArray() ? static_cast<std::uint16_t>(items.size()) : 0;

        std::uint8_t* flags = isRangeType(type) ? allocate<std::uint8_t>(items.size()) : nullptr;
        parameter.rangeFlags = flags;
        std::byte* cell = makeCells(parameter.value, type, items.size());
        for (FLValue& item : items) {
            if (flags)
                *flags++ = toUserRangeFlags(item.bounds());
            // A range writes two cells under a single flag byte. takeResult walks the cells in the
            // same order, so the two loops must change together.
            for (const FLValue& simple : cellsOf(item)) {
                writeCell(cell, simple);
                cell += cellSize(type);
            }
        }
        return Status::ok;
    }

    // The result

    Status measureResult()
    {
        FLLibraryArrayInfo query;
        query.parameters = m_block.parameters;
        // When the library cannot measure or fails to, the query is reset, so that nothing a
        // failed call wrote into it is used.
        if (!m_info.measuresArrayResult || calculateUserFunctionMemory(m_call.libraryIndex(), query) != UFResult::ok)
            query = {};
        if (query.itemCount > ufMaxArraySize)
            return EvaluatorError::badArraySize;
        // The library gets its own count in the block and may change it; m_room keeps the size
        // that was really allocated.
        m_room = m_block.itemCount = query.itemCount;
        // At least one character leaves room for a terminator and keeps readText from dividing by
        // zero.
        m_textSize = std::max<std::size_t>(query.stringSize, 1);
        return Status::ok;
    }

    Status prepareResult()
    {
        if (m_resultType == FormulaType::none)
            return EvaluatorError::badCode;
        // A result that is no array skips measuring and keeps the defaults of one item and
        // ufTextBufferSize characters.
        if (isArrayType(m_resultType))
            RETURN_IF_ERROR(measureResult());
        if (isRangeType(m_resultType))
            m_block.rangeFlags = m_resultFlags = allocate<std::uint8_t>(m_room);
        m_resultCells = makeCells(m_block.result, m_resultType, m_room);

        const std::size_t cellCount = m_room * cellsPerItem(m_resultType);
        if (baseType(m_resultType) == FormulaType::string) {
            // All texts share one block, cut into equal buffers. Two string ranges with a text
            // size of 50 give 4 cells and 200 characters, and the cells point at offsets 0, 50,
            // 100 and 150.
            m_texts = {allocate<char>(cellCount * m_textSize), cellCount * m_textSize};
            for (std::size_t i = 0; i < cellCount; ++i)
                store(m_resultCells + i * sizeof(char*), &m_texts[i * m_textSize]);
        } else if (baseType(m_resultType) == FormulaType::dateTime && isArrayType(m_resultType)) {
            for (std::size_t i = 0; i < cellCount; ++i)
                store(m_resultCells + i * sizeof(DateTime), DateTime{});
        }
        return Status::ok;
    }

    /// The text must lie in one of our buffers, and end there.
    Status readText(const char* text, FLValue& value) const
    {
        // A null pointer is no error; the value stays as takeResult prepared it.
        if (!text)
            return Status::ok;
        // The subtraction is unsigned, so a pointer in front of the buffers wraps to a huge offset
        // and fails the same test as one behind them.
        const std::size_t offset =
            reinterpret_cast<std::uintptr_t>(text) - reinterpret_cast<std::uintptr_t>(m_texts.data());
        if (offset >= m_texts.size())
            return EvaluatorError::badCode;
        // A library may return a pointer into the middle of a buffer. With a text size of 50,
        // offset 120 lies 20 into the third buffer and leaves room for 30 characters, terminator
        // included. Finding no terminator within them counts as too long.
        const std::size_t room = m_textSize - offset % m_textSize;
        const std::size_t length = strnlen(text, room);
        if (length == room)
            return EvaluatorError::stringTooLong;
        value.setString(toWide({text, length}));
        return Status::ok;
    }

    Status readCell(const std::byte* cell, FLValue& value) const
    {
        if (value.type() == FormulaType::string)
            return readText(valueAs<const char*>(cell), value);
        if (value.isNumeric())
            return setNumeric(value, valueAs<double>(cell), value.type());
        return value.setFieldValue(toValueType(value.type()), cell) ? Status::ok : EvaluatorError::badCode;
    }

    Status takeResult()
    {
        FLValue& result = m_call.result();
        // The result gets its type before any cell is read, because readCell chooses the
        // conversion by the type of the value it fills. An array may come back shorter than its
        // room but not longer: with room for 10, a count of 4 gives 4 items and 11 is an error.
        if (!isArrayType(m_resultType))
            result.setDefault(m_resultType);
        else if (m_block.itemCount <= m_room)
            result.setArray(m_resultType, m_block.itemCount);
        else
            return EvaluatorError::badArraySize;

        const std::byte* cell = m_resultCells;
        const std::uint8_t* flags = m_resultFlags;
        for (FLValue& item : itemsOf(result)) {
            for (FLValue& simple : cellsOf(item)) {
                RETURN_IF_ERROR(readCell(cell, simple));
                cell += cellSize(m_resultType);
            }
            if (flags) {
                item.setBounds(fromUserRangeFlags(*flags++));
                // Normalizing waits until both ends and the bounds are set.
                item.normalizeRange();
            }
        }
        return Status::ok;
    }

    Status reportFailure(UFResult result)
    {
        // Only this result has a message from the library, which is asked for with the same call
        // block.
        if (result == UFResult::libraryError)
            return m_call.fail(EvaluatorError::userFunctionFailed, getUserFunctionErrorText(m_block, result));
        if (result != UFResult::memoryFull)
            return statusOfUserResult(result);
        // It is the library's memory that is full, so that is only the cause.
        ignoreStatus(m_call.fail(Status::memoryFull));
        return m_call.fail(EvaluatorError::userFunctionFailed);
    }

    /// Enough for a call without arrays or long strings.
    static constexpr std::size_t localMemorySize = 2048;

    FLCall& m_call;
    const UFFunctionInfo& m_info;
    const FormulaType m_resultType;
    std::array<std::byte, localMemorySize> m_localMemory;
    // Starts in m_localMemory, which must therefore be declared before it, and turns to the
    // default memory resource when that is used up.
    std::pmr::monotonic_buffer_resource m_memory{m_localMemory.data(), m_localMemory.size()};
    FLLibraryCallBlock m_block;

    // Our own record of the result's buffers, which the library cannot change.
    std::size_t m_room = 1;
    std::size_t m_textSize = ufTextBufferSize;
    std::byte* m_resultCells = nullptr;
    std::uint8_t* m_resultFlags = nullptr;
    std::span<char> m_texts;
};

Status evaluateUserFunction(FLCall& call)
{
    const UFFunctionInfo* info = getUserFunctionInfo(call.libraryIndex());
    // The counts must be equal because run takes a declared type for each argument by its
    // position.
    if (!info || info->parameterCount > ufMaxParameters || info->parameterCount != call.count())
        return EvaluatorError::badCode;
    return LibraryCall(call, *info).run();
}

constexpr FunctionEntry entries[] = {{FunctionId::userFunction, evaluateUserFunction}};

} // namespace

FunctionTable userLibraryFunctions()
{
    return entries;
}

} // namespace zentyr
