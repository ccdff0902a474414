// The compiled form of a formula, owned by its formula field. It lives only in memory.
//
// Code is a run of instructions that closes with `end`. Each has a head of nine bytes (the opcode, then the start and
// the end of the text that it came from) followed by the operands that formula/Opcode.h lists, unaligned. Variables,
// fields and alerts are indexes into tables kept beside the bytes; the formula keeps those objects alive.
#pragma once

#include "fields/FieldPlaceHint.h"
#include "formula/Opcode.h"
#include "formula/SourceSpan.h"
#include "formula/runtime/FLValue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace zentyr {

class FLFormulaVariable;
class RDReportAlert;
class RDFieldDefinition;
enum class FunctionId : std::uint16_t;
struct FunctionEntry;

/// A number, currency amount, boolean, date, time or date-time: a value that a record holds in a fixed size, and the
/// only kind of value that straight steps hold.
constexpr bool isFixedSimpleType(FormulaType type)
{
    return type >= FormulaType::number && type <= FormulaType::dateTime;
}

/// Numbers and currency amounts are held alike, so either serves an instruction that was chosen for the other.
inline bool acceptsOperandType(FormulaTypeSet types, FormulaType type)
{
    if (types.contains(type))
        return true;
    const FormulaType twin = baseType(type) == FormulaType::number ? FormulaType::currency : FormulaType::number;
    return isNumericType(type) && types.contains(withBaseType(type, twin));
}

/// Every type that acceptsOperandType takes for `types`, so that a test of a type against it is one look at a bit.
FormulaTypeSet acceptedOperandTypes(FormulaTypeSet types);

/// What a straight step does, worked out once when the steps are made, so that a run branches on it alone.
enum class FLStraightKind : std::uint8_t {
    pushField,      ///< the current record's value of a field of a fixed size
    testNull,       ///< whether a field of any type is null at the current record
    pushConstant,   ///< a value of a fixed size
    callFunction,   ///< a library function whose result comes from its arguments alone
    jump,           ///< forward, always
    jumpIfFalse,    ///< forward, when the top value is false
    unaryOperator,  ///< on the top value
    binaryOperator, ///< on the two top values
    /// A sum, difference or product of two numbers or amounts, worked out in the step as the operator does.
    numberArithmetic,
};

/// What a straight step keeps of a field between runs: how the records hold its value, worked out again only when
/// the records tell of another layout (FieldPlaceHint::layout), or at every run where they number none.
struct FLBoundField
{
    std::uint32_t layout = 0;                 ///< the layout that the rest was worked out for; 0 for none
    ValueType valueType = ValueType::unknown; ///< of the bytes that the records hold
    bool isCompound = false;                  ///< a parameter with several values or with ranges
};

/// One step of code that runs straight through (FLCode::straightSteps).
struct FLStraightStep
{
    FLOpcode opcode = FLOpcode::end;
    FLStraightKind kind = FLStraightKind::pushConstant;
    std::uint32_t field = 0;  ///< the reference of `pushFieldValue` and `isNull`
    std::uint32_t target = 0; ///< the index of the step that `jump` and `jumpIfFalse` lead to
    FLValue constant;         ///< what a push of a constant pushes
    /// What `callFunction` calls, with that many of the values above it as its arguments.
    const FunctionEntry* function = nullptr;
    std::uint16_t argumentCount = 0;
    /// Of an operator and of `jumpIfFalse`: the types of the operands that it takes, as the interpreter checks them
    /// (acceptedOperandTypes), and the operation.
    FormulaTypeSet leftTypes;
    FormulaTypeSet rightTypes;
    FLOperation operation = FLOperation::none;
    /// Of `numberArithmetic`: number or currency.
    FormulaType resultType = FormulaType::none;
    /// Of a field: kept from one run to the next.
    mutable FLBoundField bound;
};

/// Made by FLCodeWriter. Copies compare equal for as long as a formula compiles to the same code.
class FLCode
{
public:
    std::size_t codeSize() const { return m_bytes.size(); }
    /// Every variable that the instructions name, once each.
    const std::vector<FLFormulaVariable*>& variables() const { return m_variables; }

    /// The code as steps that need no decoding, when all that it does is push the current record's fields and
    /// constants of a fixed size, ask whether a field is null, apply operators and the functions whose numbers come
    /// from such arguments alone (FunctionEntry::fromArgumentsAlone) to such values, and choose between them by
    /// jumping forward, to leave one value: no loop, variable, other function, alert or other record. Null for any
    /// other code. Worked out when first asked.
    const std::vector<FLStraightStep>* straightSteps() const;
    /// Of straight steps that only choose, by null tests of fields, between pushes of one and the same constant (the
    /// order formula of a group without named groups, `if IsNull ({field}) then 2 else 2`), or push a constant alone:
    /// that constant, which every run whose null tests succeed leaves, whatever the record. Null for any other code.
    const FLValue* sameResultForEveryRecord() const;

    /// A number that no other code and no earlier state of this one had: it changes whenever the code is written to,
    /// made, or copied or moved into, so that what a reader found in the code holds while the number stays.
    std::uint64_t generation() const { return m_generation.value; }

    /// The places that runs of the code found its fields' values in, and its generation, are no part of it.
    bool operator==(const FLCode& other) const
    {
        return m_bytes == other.m_bytes && m_variables == other.m_variables && m_fields == other.m_fields &&
               m_alerts == other.m_alerts;
    }

private:
    friend class FLCodeReader;
    friend class FLCodeWriter;

    /// A new number for each code made, copied or moved into, and each write.
    struct Generation
    {
        Generation() : value(next()) {}
        Generation(const Generation& /*other*/) : value(next()) {}
        Generation& operator=(const Generation& /*other*/)
        {
            value = next();
            return *this;
        }
        ~Generation() = default;
        void renew() { value = next(); }
        static std::uint64_t next();

        std::uint64_t value;
    };

    std::vector<std::byte> m_bytes;
    std::vector<FLFormulaVariable*> m_variables;
    std::vector<RDFieldDefinition*> m_fields; ///< custom functions too
    /// One for each of m_fields: where the records of the last run held its value (FLCodeReader::fieldHint).
    mutable std::vector<FieldPlaceHint> m_fieldHints;
    std::vector<RDReportAlert*> m_alerts;

    enum class Shape : std::uint8_t { unknown, straight, other };
    bool findStraightSteps() const;
    mutable Shape m_shape = Shape::unknown;
    mutable std::vector<FLStraightStep> m_straightSteps;
    mutable std::optional<FLValue> m_sameResult;
    Generation m_generation;
};

/// The operands of `callFunction`.
struct FLCallOperands
{
    FunctionId id;
    std::uint16_t argumentCount;
    std::uint32_t reference; ///< the index of a library function, or for FLCodeReader::field a custom function
};

/// The operands of `makeArray`.
struct FLArrayOperands
{
    std::uint16_t type; ///< a FormulaType
    std::uint16_t count;
};

/// The operands of `bindParameters`, which the parameters' variables follow.
struct FLParameterOperands
{
    std::uint16_t count;
    std::uint16_t optionalCount;
};

/// Walks through code: `readInstruction`, then either the reader that fits its operands or `skipOperands`.
class FLCodeReader
{
public:
    explicit FLCodeReader(const FLCode& code) : m_code(code), m_next(code.m_bytes.data()) {}

    bool atEnd() const { return position() >= m_code.codeSize(); }
    std::uint32_t position() const { return static_cast<std::uint32_t>(m_next - m_code.m_bytes.data()); }
    void jumpTo(std::uint32_t position) { m_next = m_code.m_bytes.data() + position; }

    FLOpcode readInstruction(SourceSpan& span)
    {
        const auto opcode = read<FLOpcode>();
        span = read<SourceSpan>();
        return opcode;
    }

    /// A target or count (std::uint32_t), RangeBounds, or one of the operand records above.
    template <typename Operand>
    Operand read()
    {
        Operand operand;
        std::memcpy(&operand, m_next, sizeof operand);
        m_next += sizeof operand;
        return operand;
    }

    /// The value that one of the instructions `pushNumber` to `pushStringRange` pushes.
    void readConstant(FLOpcode opcode, FLValue& value);
    FLFormulaVariable& readVariable() { return *m_code.m_variables[read<std::uint32_t>()]; }
    RDFieldDefinition& readField() { return field(read<std::uint32_t>()); }
    /// A field's reference, for `field` and `fieldHint`.
    std::uint32_t readFieldReference() { return read<std::uint32_t>(); }
    RDReportAlert& readAlert() { return *m_code.m_alerts[read<std::uint32_t>()]; }
    RDFieldDefinition& field(std::uint32_t reference) const { return *m_code.m_fields[reference]; }
    /// What the records told about where they keep the value of that field, kept from one run of the code to the next.
    FieldPlaceHint& fieldHint(std::uint32_t reference) const { return m_code.m_fieldHints[reference]; }
    void skipOperands(FLOpcode opcode);

private:
    void readSimpleValue(FormulaType type, bool asInteger, FLValue& value);

    const FLCode& m_code;
    const std::byte* m_next;
};

/// Appends instructions to code: `writeInstruction`, then its operands.
class FLCodeWriter
{
public:
    explicit FLCodeWriter(FLCode& code) : m_code(code) {}

    std::uint32_t position() const { return static_cast<std::uint32_t>(m_code.codeSize()); }

    void writeInstruction(FLOpcode opcode, SourceSpan span)
    {
        write(opcode);
        write(span);
    }

    template <typename Operand>
    void write(const Operand& operand)
    {
        writeBytes(&operand, sizeof operand);
    }

    /// The operand of the instruction that pushes this constant.
    void writeConstant(FLOpcode opcode, const FLValue& value);

    /// The references by which instructions name these objects.
    std::uint32_t referenceTo(FLFormulaVariable& variable);
    std::uint32_t referenceTo(RDFieldDefinition& field);
    std::uint32_t referenceTo(RDReportAlert& alert);

    /// Writes a jump whose target is not known yet, and gives the place for `resolveJump`.
    std::uint32_t writeJump(FLOpcode opcode, SourceSpan span);
    /// Makes that jump lead to the next instruction written.
    void resolveJump(std::uint32_t place);

private:
    void writeBytes(const void* bytes, std::size_t size);
    void writeSimpleValue(const FLValue& value, bool asInteger);

    FLCode& m_code;
};

} // namespace zentyr
