// The values of formula variables in saved data.
//
// A value is stored as its simple values in order (the two ends of each range, the items of an array), and then one
// flag byte for each range.
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "formula/variables/VariableRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {
namespace {

/// Calls `Status visit(value)` for each simple value in a value, or for each range.
template <typename Value, typename Visit>
Status forEachPart(Value& value, bool (*isWanted)(FormulaType), Visit visit)
{
    // Stops at the first level that is wanted. An array of 3 ranges gives 6 visits when simple
    // values are asked for and 3 when ranges are; a plain number gives 1 and none. The first
    // failing visit ends the walk.
    if (isWanted(value.type()))
        return visit(value);
    if (value.isArray() || value.isRange()) {
        for (auto& item : value.items())
            RETURN_IF_ERROR(forEachPart(item, isWanted, visit));
    }
    return Status::ok;
}

/// The size that the record states. Readers only ask whether it is 0; a string counts as a 32-bit reference.
std::size_t packedSize(const FLValue& value)
{
    if (value.type() == FormulaType::string)
        return sizeof(std::uint32_t);
    // A range of strings counts 2 * 4 bytes for its ends, plus the size of its bounds.
    if (value.isRange())
        return 2 * packedSize(value.lower()) + sizeof(RangeBounds);
    // The first item stands for the rest. An empty array gives 0, which makes readHolder leave the
    // value unassigned.
    if (value.isArray())
        return value.items().empty() ? 0 : value.items().size() * packedSize(value.items().front());
    return fixedValueSize(toValueType(value.type()));
}

Status writeSimpleValue(CSRecordStream& stream, const FLValue& value)
{
    // The order and width of what is written here must match readSimpleValue, as the stream does
    // not say what type follows.
    switch (value.type()) {
    case FormulaType::boolean: return stream.write(asWord(value.flag()));
    case FormulaType::date: return stream.write(value.day());
    case FormulaType::time: return stream.write(value.seconds());
    case FormulaType::dateTime: return stream.write(value.day(), value.seconds());
    case FormulaType::string: return stream.write(value.text());
    default: return stream.write(value.scaled());
    }
}

template <typename Stream>
Status readSimpleValue(Stream& stream, FLValue& value)
{
    // readValue has already given the value its type, and that type decides what is read.
    const FormulaType type = value.type();
    if (type == FormulaType::string)
        return stream.read(value.text());
    if (type == FormulaType::boolean) {
        bool flag = false;
        RETURN_IF_ERROR(stream.read(asWord(flag)));
        value.setBoolean(flag);
    } else if (value.isNumeric()) {
        double scaled = 0;
        RETURN_IF_ERROR(stream.read(scaled));
        value.setScaled(scaled, type);
    } else {
        DateTime moment;
        // A date reads the day alone, a time the seconds alone, and a dateTime both, day first.
        // The part that is not read keeps its initial value.
        if (type != FormulaType::time)
            RETURN_IF_ERROR(stream.read(moment.day));
        if (type != FormulaType::date)
            RETURN_IF_ERROR(stream.read(moment.second));
        value.setDateTime(moment);
        // All three kinds go through one DateTime, so the type asked for is put back afterwards.
        value.setBaseType(type);
    }
    return Status::ok;
}

/// Ranges come back with both ends included.
template <typename Stream>
Status readValue(Stream& stream, FormulaType type, std::size_t itemCount, FLValue& value)
{
    if (isArrayType(type)) {
        // The count comes from the file, so it is checked before memory is taken for that many
        // items.
        RETURN_IF_ERROR(stream.checkCount(static_cast<std::int64_t>(itemCount)));
        value.setArray(type, itemCount);
    } else {
        // For anything but an array the item count is ignored.
        value.setDefault(type);
    }
    // Reads the simple values alone. Flags for the ranges, where the form has them, are left to
    // the caller.
    return forEachPart(value, isSimpleType, [&](FLValue& part) { return readSimpleValue(stream, part); });
}

Status writeHolder(CSRecordStream& stream, const FLFormulaVariableValue& holder)
{
    const FLValue& value = holder.value;
    const auto writePart = [&](const FLValue& part) { return writeSimpleValue(stream, part); };
    const auto writeFlags = [&](const FLValue& range) { return stream.write(asByte(range.bounds())); };
    RETURN_IF_ERROR(stream.beginRecord(VariableRecord::value));
    // The index counts non-local variables only, and readHolder looks it up by the same rule. A
    // value that is not an array states 0 items.
    RETURN_IF_ERROR(stream.write(holder.variable->getIndex(true), asWord(packedSize(value)),
                                 asWord(value.isArray() ? value.items().size() : 0)));
    RETURN_IF_ERROR(forEachPart(value, isSimpleType, writePart));
    // A second walk, because the flags follow all the simple values: an array of 3 ranges is
    // stored as 6 ends and then 3 flags.
    RETURN_IF_ERROR(forEachPart(value, isSingleRangeType, writeFlags));
    return stream.endRecord();
}

/// Without `definitions`, or when the index names no variable, the value is passed over.
Status readHolder(CSRecordStream& stream, const FLFormulaVariableManager* definitions, FLFormulaVariableValue& holder)
{
    std::uint16_t index = 0;
    std::uint16_t size = 0;
    std::uint16_t itemCount = 0;
    RETURN_IF_ERROR(stream.openRecord(VariableRecord::value));
    RETURN_IF_ERROR(stream.read(index, size, itemCount));
    holder.variable = definitions ? definitions->getVariable(index, true) : nullptr;
    // With size 0 the variable is still set and its value stays unassigned, so the caller adds a
    // holder that has no assigned value.
    if (holder.variable && size != 0) {
        RETURN_IF_ERROR(readValue(stream, holder.variable->valueType(), itemCount, holder.value));
        RETURN_IF_ERROR(forEachPart(holder.value, isSingleRangeType, [&](FLValue& range) {
            RangeBounds bounds = RangeBounds::bothIncluded;
            // A record that ends before its flags leaves the range with both ends included.
            RETURN_IF_ERROR(stream.read(ifMore(asByte(bounds))));
            range.setBounds(bounds);
            return Status::ok;
        }));
    }
    return stream.closeRecord();
}

bool hasVariableUsedInBothPasses(const FLFormulaVariableManager& definitions)
{
    // getVariable returns null beyond the last variable, which ends the loop. Local variables are
    // looked at too.
    for (std::size_t i = 0; const FLFormulaVariable* variable = definitions.getVariable(i, false); ++i) {
        if (variable->isUsedWhilePrinting() && variable->isUsedBeforePrinting())
            return true;
    }
    return false;
}

template <typename Read>
Status readLibraryStates(std::size_t count, FLUserLibraryStates& states, Read read)
{
    // The size of the list is the loop's counter. After a failure the states read so far remain.
    for (states.clear(); states.size() < count;) {
        auto state = std::make_shared<FLUserLibraryState>();
        RETURN_IF_ERROR(read(*state));
        states.push_back(std::move(state));
    }
    return Status::ok;
}

} // namespace

Status FLFormulaVariableValues::writeRecords(CSRecordStream& stream) const
{
    // Local variables have no non-local index, so they cannot be named in a stored value. The
    // count in the opening record and the loop below must use this same test, or the reader would
    // lose its place.
    const auto isStored = [](const Holder& holder) { return !holder->variable->isLocal(); };
    RETURN_IF_ERROR(stream.writeRecord(VariableRecord::valuesBegin, asCompact(m_kind),
                                       asWord(std::ranges::count_if(m_holders, isStored)),
                                       asWord(m_libraryStates.size()), VariableRecord::currentValuesForm));
    for (const Holder& holder : m_holders) {
        if (isStored(holder))
            RETURN_IF_ERROR(writeHolder(stream, *holder));
    }
    for (const auto& state : m_libraryStates)
        RETURN_IF_ERROR(state->writeRecords(stream));
    return stream.writeRecord(VariableRecord::valuesEnd);
}

Status FLFormulaVariableValues::readRecords(CSRecordStream& stream, const FLFormulaVariableManager& definitions,
                                            bool& mustRecompute)
{
    std::uint16_t valueCount = 0;
    std::uint16_t stateCount = 0;
    std::uint16_t form = 0;
    // Leaves the library states alone; readLibraryStates clears those later.
    clear();
    RETURN_IF_ERROR(
        stream.readRecord(VariableRecord::valuesBegin, asCompact(m_kind), valueCount, ifMore(stateCount, form)));

    // Older indexes counted the local variables too, in an order that is lost.
    const std::size_t nonLocalCount = definitions.getCount(true);
    // With 3 definitions of which 1 is local, 2 is less than 3 and older indexes cannot be trusted
    // to name the right variable. With no local ones the counts are equal and the indexes still
    // fit; with nothing but local ones no index would find a variable anyway.
    const bool isUnusable =
        form != VariableRecord::currentValuesForm && nonLocalCount > 0 && nonLocalCount < definitions.getCount(false);
    mustRecompute = isUnusable && hasVariableUsedInBothPasses(definitions);

    for (; valueCount > 0; --valueCount) {
        auto holder = std::make_shared<FLFormulaVariableValue>();
        // Unusable values are still read record by record, so that the stream arrives at the
        // library states.
        RETURN_IF_ERROR(readHolder(stream, isUnusable ? nullptr : &definitions, *holder));
        // put uses the variable as its key and registers with it, so a holder without one must not
        // reach it.
        if (holder->variable)
            put(std::move(holder));
    }
    RETURN_IF_ERROR(readLibraryStates(stateCount, m_libraryStates,
                                      [&](FLUserLibraryState& state) { return state.readRecords(stream); }));
    return stream.readRecord(VariableRecord::valuesEnd);
}

Status FLFormulaVariableValues::readArchive(CSArchive& archive, const FLFormulaVariableManager& definitions)
{
    std::uint16_t version = 0;
    std::uint16_t count = 0;
    clear();
    RETURN_IF_ERROR(archive.read(version));
    // The two versions differ in whether library states follow the values.
    if (version != VariableRecord::legacyVersion && version != VariableRecord::legacyVersionWithStates)
        return StreamError::badVersion;

    RETURN_IF_ERROR(archive.read(asShort(m_kind), count));
    for (; count > 0; --count) {
        std::uint16_t index = 0;
        std::uint16_t itemCount = 0;
        RETURN_IF_ERROR(archive.readLegacyVersion(VariableRecord::legacyVersion));
        RETURN_IF_ERROR(archive.read(index, itemCount));
        // This form has no lengths, so a value of unknown type cannot be passed over.
        auto holder = std::make_shared<FLFormulaVariableValue>();
        holder->variable = definitions.getVariable(index, true);
        // The values put before this one stay in the table when reading ends here.
        if (!holder->variable)
            return reportError(StreamError::invalidData);
        // No range flags are read in this form, so ranges keep both ends included.
        RETURN_IF_ERROR(readValue(archive, holder->variable->valueType(), itemCount, holder->value));
        put(std::move(holder));
    }
    // The loop has brought `count` down to 0. In the version without states it stays so, and
    // readLibraryStates then just clears the old ones.
    if (version == VariableRecord::legacyVersionWithStates)
        RETURN_IF_ERROR(archive.read(count));
    return readLibraryStates(count, m_libraryStates,
                             [&](FLUserLibraryState& state) { return state.readArchive(archive); });
}

} // namespace zentyr
