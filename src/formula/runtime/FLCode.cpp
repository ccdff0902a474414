#include "formula/runtime/FLCode.h"

#include <algorithm>

namespace zentyr {
namespace {

template <typename Object>
std::uint32_t indexIn(std::vector<Object*>& table, Object& object)
{
    const auto index = static_cast<std::uint32_t>(std::ranges::find(table, &object) - table.begin());
    if (index == table.size())
        table.push_back(&object);
    return index;
}

} // namespace

void FLCodeReader::readConstant(FLOpcode opcode, FLValue& value)
{
    const FLOpcodeInfo& info = opcodeInfo(opcode);
    const bool asInteger = info.operands == FLOperands::integers;
    if (!isSingleRangeType(info.constantType)) {
        readSimpleValue(info.constantType, asInteger, value);
        return;
    }
    value.setRange(info.constantType, read<RangeBounds>());
    for (FLValue& end : value.items())
        readSimpleValue(baseType(info.constantType), asInteger, end);
}

void FLCodeReader::readSimpleValue(FormulaType type, bool asInteger, FLValue& value)
{
    switch (type) {
    case FormulaType::boolean: value.setBoolean(read<std::uint8_t>() != 0); break;
    case FormulaType::date: value.setDate(read<DayNumber>()); break;
    case FormulaType::time: value.setTime(read<SecondOfDay>()); break;
    case FormulaType::dateTime: value.setDateTime(read<DateTime>()); break;
    case FormulaType::string: {
        const auto length = read<std::uint32_t>();
        value.setString({});
        value.text().resize(length);
        std::memcpy(value.text().data(), m_next, length * sizeof(wchar_t));
        m_next += length * sizeof(wchar_t);
        break;
    }
    default: value.setScaled(asInteger ? read<std::int32_t>() * numberScale : read<double>(), type); break;
    }
}

void FLCodeReader::skipOperands(FLOpcode opcode)
{
    switch (opcodeInfo(opcode).operands) {
    case FLOperands::invalid:
    case FLOperands::none: break;
    case FLOperands::constant:
    case FLOperands::integers: {
        FLValue skipped;
        readConstant(opcode, skipped);
        break;
    }
    case FLOperands::variable:
    case FLOperands::field:
    case FLOperands::alert:
    case FLOperands::target:
    case FLOperands::count: m_next += sizeof(std::uint32_t); break;
    case FLOperands::bounds: m_next += sizeof(RangeBounds); break;
    case FLOperands::array: m_next += sizeof(FLArrayOperands); break;
    case FLOperands::call: m_next += sizeof(FLCallOperands); break;
    case FLOperands::parameters: {
        const auto parameters = read<FLParameterOperands>();
        m_next += parameters.count * sizeof(std::uint32_t);
        break;
    }
    }
}

void FLCodeWriter::writeConstant(FLOpcode opcode, const FLValue& value)
{
    const bool asInteger = opcodeInfo(opcode).operands == FLOperands::integers;
    if (!value.isRange()) {
        writeSimpleValue(value, asInteger);
        return;
    }
    write(value.bounds());
    for (const FLValue& end : value.items())
        writeSimpleValue(end, asInteger);
}

void FLCodeWriter::writeSimpleValue(const FLValue& value, bool asInteger)
{
    switch (value.type()) {
    case FormulaType::boolean: write(std::uint8_t{value.flag()}); break;
    case FormulaType::date: write(value.day()); break;
    case FormulaType::time: write(value.seconds()); break;
    case FormulaType::dateTime: write(value.dateTime()); break;
    case FormulaType::string:
        write(static_cast<std::uint32_t>(value.text().size()));
        writeBytes(value.text().data(), value.text().size() * sizeof(wchar_t));
        break;
    default:
        if (asInteger)
            write(value.wholeNumber().value_or(0));
        else
            write(value.scaled());
        break;
    }
}

std::uint32_t FLCodeWriter::referenceTo(FLFormulaVariable& variable)
{
    return indexIn(m_code.m_variables, variable);
}

std::uint32_t FLCodeWriter::referenceTo(RDFieldDefinition& field)
{
    const std::uint32_t reference = indexIn(m_code.m_fields, field);
    m_code.m_fieldHints.resize(m_code.m_fields.size());
    return reference;
}

std::uint32_t FLCodeWriter::referenceTo(RDReportAlert& alert)
{
    return indexIn(m_code.m_alerts, alert);
}

std::uint32_t FLCodeWriter::writeJump(FLOpcode opcode, SourceSpan span)
{
    writeInstruction(opcode, span);
    const std::uint32_t place = position();
    write(std::uint32_t{0});
    return place;
}

void FLCodeWriter::resolveJump(std::uint32_t place)
{
    const std::uint32_t target = position();
    std::memcpy(&m_code.m_bytes[place], &target, sizeof target);
}

void FLCodeWriter::writeBytes(const void* bytes, std::size_t size)
{
    const auto* first = static_cast<const std::byte*>(bytes);
    m_code.m_bytes.insert(m_code.m_bytes.end(), first, first + size);
}

} // namespace zentyr
