/*
 * A cell is judged from the outside in: first whether it has summaries at all, then value by value
 * until one is not empty. Values arrive as raw bytes, so the type decides how many are read and
 * what zero looks like.
 */
#include "pages/grid/PFGridEmptyCells.h"

#include "fields/values/ValueBytes.h"
#include "grids/DSValueGrid.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <cstdint>
#include <cstring>

namespace zentyr {
namespace {

template <typename T>
T read(const void* bytes)
{
    T value{};
    // Copying avoids any alignment demand on the bytes, but at least sizeof(T) of them must be
    // readable.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A date-time with no time holds -1 there.
constexpr std::int32_t noTime = -1;

} // namespace

bool isGridValueEmpty(ValueType type, const void* bytes)
{
    if (!bytes)
        return true;
    switch (type) {
    case ValueType::int8:
    // Signed and unsigned types share one read because zero has the same bits in both.
    case ValueType::uint8: return read<std::uint8_t>(bytes) == 0;
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::boolean: return read<std::uint16_t>(bytes) == 0;
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::date:
    case ValueType::time: return read<std::uint32_t>(bytes) == 0;
    case ValueType::number:
    case ValueType::currency: return read<double>(bytes) == 0.0;
    case ValueType::string:
    case ValueType::transientMemo:
    // The first character decides, so a string of blanks is not empty.
    case ValueType::persistentMemo: return read<wchar_t>(bytes) == L'\0';
    case ValueType::dateTime:
        // Both halves must match: date 0 with time 0 is not empty, while date 0 with time -1 is.
        return read<std::int32_t>(bytes) == 0 &&
               read<std::int32_t>(static_cast<const std::uint8_t*>(bytes) + sizeof(std::int32_t)) == noTime;
    default: return false;
    }
}

bool isCellEmpty(const DSValueGrid& grid, const DSGridCell& cell)
{
    if (grid.isCursorCell(cell))
        return true;
    const DSSummaryValues* values = cell.getValues();
    if (!values || values->size() == 0 || !values->getList())
        return true;
    for (std::size_t index = 0; index < values->size(); ++index) {
        const ValueType type = (*values->getList())[index].getResultType();
        if (!isGridValueEmpty(type, values->getResultInfo(index).bytes))
            return false;
    }
    return true;
}

} // namespace zentyr
