/*
 * Appends instructions and constants to a formula's bytes, reads them back, and works out whether
 * a code can run as a list of decoded steps. Nothing in the bytes tells an operand's type, so
 * writer and reader must agree, opcode by opcode, on order and size. The steps are decoded on the
 * first request and kept in mutable members until writeBytes appends something. Writing, naming an
 * object and resolving a jump each renew the generation number.
 */
#include "formula/runtime/FLCode.h"

#include "fields/RDFieldDefinition.h"
#include "formula/FunctionId.h"
#include "formula/library/FunctionLibrary.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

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

bool holdsFixedSimpleTypesOnly(FormulaTypeSet types)
{
    for (auto code = static_cast<std::int32_t>(FormulaType::none);
         code <= static_cast<std::int32_t>(FormulaType::unassignedArray); ++code) {
        const auto type = static_cast<FormulaType>(code);
        if (types.contains(type) && !isFixedSimpleType(type))
            return false;
    }
    return true;
}

/// An instruction that the evaluator hands to the operators alone, on values of fixed size.
bool isFixedOperator(const FLOpcodeInfo& info)
{
    // The operand of a one-sided operator is described by `right`, so an empty `right` is refused
    // while an empty `left` passes.
    return info.operands == FLOperands::none && info.constantType == FormulaType::none && !info.right.empty() &&
           holdsFixedSimpleTypesOnly(info.right) && holdsFixedSimpleTypesOnly(info.left);
}

/// The operators that numberArithmetic steps work out, with the type of their results: those of Operators.cpp, which
/// take numbers and amounts alike.
struct NumberArithmetic
{
    FLOpcode opcode;
    FormulaType result;
};
constexpr NumberArithmetic numberArithmetic[] = {
    {FLOpcode::addNumbers, FormulaType::number},      {FLOpcode::addCurrency, FormulaType::currency},
    {FLOpcode::subtractNumbers, FormulaType::number}, {FLOpcode::subtractCurrency, FormulaType::currency},
    {FLOpcode::multiplyNumber, FormulaType::number},  {FLOpcode::multiplyCurrency, FormulaType::currency},
};

void describeOperator(const FLOpcodeInfo& info, FLStraightStep& step)
{
    step.kind = info.left.empty() ? FLStraightKind::unaryOperator : FLStraightKind::binaryOperator;
    step.leftTypes = acceptedOperandTypes(info.left);
    step.rightTypes = acceptedOperandTypes(info.right);
    step.operation = info.operation;
    for (const NumberArithmetic& each : numberArithmetic) {
        if (each.opcode == step.opcode) {
            step.kind = FLStraightKind::numberArithmetic;
            step.resultType = each.result;
        }
    }
}

/// The constant that straight steps leave whatever the record, where each of their null tests is taken at once by a
/// choice and each choice takes a null test, and all that they push besides is that constant: the value left is one
/// of the pushes, and they are all the same.
std::optional<FLValue> findSameResult(const std::vector<FLStraightStep>& steps)
{
    const FLValue* constant = nullptr;
    // `if IsNull ({field}) then 2 else 2` gives testNull, jumpIfFalse to 4, push 2, jump to 5,
    // push 2. Both pushes agree, so the result is 2; with 3 in the else part the second push ends
    // the search with nothing.
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const FLStraightStep& step = steps[index];
        switch (step.kind) {
        case FLStraightKind::pushConstant:
            if (constant && !(*constant == step.constant))
                return std::nullopt;
            constant = &step.constant;
            break;
        case FLStraightKind::testNull:
            if (index + 1 == steps.size() || steps[index + 1].kind != FLStraightKind::jumpIfFalse)
                return std::nullopt;
            break;
        case FLStraightKind::jumpIfFalse:
            if (index == 0 || steps[index - 1].kind != FLStraightKind::testNull ||
                !step.rightTypes.contains(FormulaType::boolean))
                return std::nullopt;
            break;
        case FLStraightKind::jump: break;
        default: return std::nullopt;
        }
    }
    // A choice that a jump leads to would take what the jump's road pushed, not its null test.
    for (const FLStraightStep& step : steps)
        if ((step.kind == FLStraightKind::jump || step.kind == FLStraightKind::jumpIfFalse) &&
            step.target < steps.size() && steps[step.target].kind == FLStraightKind::jumpIfFalse)
            return std::nullopt;
    return constant ? std::optional<FLValue>(*constant) : std::nullopt;
}

} // namespace

// Asks acceptsOperandType about each type code in turn. A set of number alone comes back as number
// and currency.
FormulaTypeSet acceptedOperandTypes(FormulaTypeSet types)
{
    FormulaTypeSet accepted;
    for (auto code = static_cast<std::int32_t>(FormulaType::none);
         code <= static_cast<std::int32_t>(FormulaType::unassignedArray); ++code) {
        if (acceptsOperandType(types, static_cast<FormulaType>(code)))
            accepted = accepted | FormulaTypeSet(static_cast<FormulaType>(code));
    }
    return accepted;
}

std::uint64_t FLCode::Generation::next()
{
    // Codes are made and copied on any thread; 0 is never one.
    static std::atomic<std::uint64_t> last{0};
    // fetch_add gives the count before the addition, so the first number is 1. Relaxed order is
    // enough because it matters only that the numbers differ; no other data is handed over through
    // them.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A rejected code is remembered as `other`, so it is not decoded again at each call. The pointer
// leads into this object, and the steps behind it are rebuilt when the code is asked again after
// more bytes were written.
const std::vector<FLStraightStep>* FLCode::straightSteps() const
{
    if (m_shape == Shape::unknown) {
        m_shape = findStraightSteps() ? Shape::straight : Shape::other;
        if (m_shape == Shape::straight)
            m_sameResult = findSameResult(m_straightSteps);
    }
    return m_shape == Shape::straight ? &m_straightSteps : nullptr;
}

const FLValue* FLCode::sameResultForEveryRecord() const
{
    // straightSteps must come first: it fills m_sameResult, and when it gives null, an
    // m_sameResult left from earlier code is not looked at.
    return straightSteps() && m_sameResult ? &*m_sameResult : nullptr;
}

// Decodes the bytes once while following the depth of the stack, and gives false at the first
// thing that no straight step can express; the list may then be incomplete. For `if IsNull
// ({field}) then 2 else 2` the depth is 1 after the test, 0 after the choice, 1 after the push,
// unknown after the jump, 0 again at the else part and 1 at the end.
bool FLCode::findStraightSteps() const
{
    m_straightSteps.clear();
    // Where each step starts in the code, and the depth of the stack that each jump leaves at its target. The depth is
    // unknown after a jump, until a place that some jump leads to.
    std::vector<std::uint32_t> starts;
    std::vector<std::pair<std::uint32_t, std::size_t>> targets;
    std::optional<std::size_t> depth = 0;
    // Checks the depth at a position against each jump recorded for it, since a step has to find
    // the same number of values whichever road led there. After an unconditional jump it takes the
    // depth over from the first such jump.
    const auto arriveAt = [&](std::uint32_t position) {
        for (const auto& [target, expected] : targets) {
            if (target != position)
                continue;
            if (depth && *depth != expected)
                return false;
            depth = expected;
        }
        // Code that nothing reaches is no part of a straight run.
        return depth.has_value();
    };

    FLCodeReader reader(*this);
    std::uint32_t finish = static_cast<std::uint32_t>(codeSize());
    while (!reader.atEnd()) {
        const std::uint32_t position = reader.position();
        SourceSpan span;
        const FLOpcode opcode = reader.readInstruction(span);
        // Once this succeeds `depth` holds a value, and the branches below may dereference it.
        if (!arriveAt(position))
            return false;
        if (opcode == FLOpcode::end) {
            finish = position;
            break;
        }
        const FLOpcodeInfo& info = opcodeInfo(opcode);
        // Grows together with m_straightSteps, so an index into one is an index into the other.
        starts.push_back(position);
        FLStraightStep& step = m_straightSteps.emplace_back();
        step.opcode = opcode;
        if (opcode == FLOpcode::pushFieldValue) {
            step.field = reader.readFieldReference();
            if (step.field >= m_fields.size() || fixedValueSize(m_fields[step.field]->getDataValueType()) == 0)
                return false;
            step.kind = FLStraightKind::pushField;
            ++*depth;
        } else if (opcode == FLOpcode::isNull) {
            // Whether a field of any type is null at the current record.
            step.field = reader.readFieldReference();
            if (step.field >= m_fields.size())
                return false;
            step.kind = FLStraightKind::testNull;
            ++*depth;
        } else if (isFixedSimpleType(info.constantType)) {
            reader.readConstant(opcode, step.constant);
            step.kind = FLStraightKind::pushConstant;
            ++*depth;
        } else if (opcode == FLOpcode::callFunction) {
            const auto operands = reader.read<FLCallOperands>();
            step.function = operands.id == FunctionId::customFunction ? nullptr : findLibraryFunction(operands.id);
            step.argumentCount = operands.argumentCount;
            step.kind = FLStraightKind::callFunction;
            if (!step.function || !step.function->fromArgumentsAlone || *depth < operands.argumentCount)
                return false;
            *depth = *depth - operands.argumentCount + 1;
        } else if (opcode == FLOpcode::jump || opcode == FLOpcode::jumpIfFalse) {
            // Forward only: the choices of an if, a select or a logical operator, never a loop.
            step.target = reader.read<std::uint32_t>();
            step.kind = opcode == FLOpcode::jump ? FLStraightKind::jump : FLStraightKind::jumpIfFalse;
            step.rightTypes = acceptedOperandTypes(info.right);
            // `target` is still a byte position here. A jump that was never resolved holds 0 and
            // is refused too.
            if (step.target <= position)
                return false;
            // The condition is taken off before the depth is recorded, because it is gone on both
            // roads.
            if (opcode == FLOpcode::jumpIfFalse) {
                if (*depth < 1)
                    return false;
                --*depth;
            }
            targets.emplace_back(step.target, *depth);
            // What follows is reached only through another jump, so the depth must come from
            // there.
            if (opcode == FLOpcode::jump)
                depth.reset();
        } else if (isFixedOperator(info)) {
            const std::size_t operands = info.left.empty() ? 1 : 2;
            if (*depth < operands)
                return false;
            describeOperator(info, step);
            *depth -= operands - 1;
        } else {
            return false;
        }
    }
    // Brings in the jumps that lead to the end. At an `end` the loop has already done so, and
    // doing it twice changes nothing.
    if (!arriveAt(finish) || *depth != 1)
        return false;
    // A jump's target becomes the index of the step that starts there, or the number of steps at the end.
    for (FLStraightStep& step : m_straightSteps) {
        // A null test takes 13 bytes, nine of head and four of reference, so if the code starts
        // with one, a jump to position 13 becomes a jump to index 1.
        if (step.opcode != FLOpcode::jump && step.opcode != FLOpcode::jumpIfFalse)
            continue;
        if (step.target == finish) {
            step.target = static_cast<std::uint32_t>(m_straightSteps.size());
            continue;
        }
        const auto at = std::ranges::find(starts, step.target);
        if (at == starts.end())
            return false;
        step.target = static_cast<std::uint32_t>(at - starts.begin());
    }
    return true;
}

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
        // The length counts characters, so the pointer moves by the length times the size of
        // wchar_t. memcpy is used because the text may start at any byte.
        const auto length = read<std::uint32_t>();
        value.setString({});
        value.text().resize(length);
        std::memcpy(value.text().data(), m_next, length * sizeof(wchar_t));
        m_next += length * sizeof(wchar_t);
        break;
    }
    // A stored whole number 5 becomes 500 hundredths; a stored double is in hundredths already.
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
    // Goes by the value's own type, whereas the reader goes by the opcode's. They agree when a
    // number is written for a currency instruction, because both take the default branch.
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
        // For an integer instruction 500 hundredths are written as 5. A value that has no whole
        // number is written as 0.
        if (asInteger)
            write(value.wholeNumber().value_or(0));
        else
            write(value.scaled());
        break;
    }
}

std::uint32_t FLCodeWriter::referenceTo(FLFormulaVariable& variable)
{
    m_code.m_generation.renew();
    return indexIn(m_code.m_variables, variable);
}

std::uint32_t FLCodeWriter::referenceTo(RDFieldDefinition& field)
{
    m_code.m_generation.renew();
    const std::uint32_t reference = indexIn(m_code.m_fields, field);
    // Keeps one hint for each field, since fieldHint looks it up by the field's reference; hints
    // already there stay.
    m_code.m_fieldHints.resize(m_code.m_fields.size());
    return reference;
}

std::uint32_t FLCodeWriter::referenceTo(RDReportAlert& alert)
{
    m_code.m_generation.renew();
    return indexIn(m_code.m_alerts, alert);
}

std::uint32_t FLCodeWriter::writeJump(FLOpcode opcode, SourceSpan span)
{
    writeInstruction(opcode, span);
    // Taken between head and operand, so the place is that of the target itself: for a jump at
    // byte 13 it is 22.
    const std::uint32_t place = position();
    write(std::uint32_t{0});
    return place;
}

void FLCodeWriter::resolveJump(std::uint32_t place)
{
    // The code's present end, so this has to be called just before the instruction that the jump
    // should reach is written.
    const std::uint32_t target = position();
    m_code.m_generation.renew();
    std::memcpy(&m_code.m_bytes[place], &target, sizeof target);
}

void FLCodeWriter::writeBytes(const void* bytes, std::size_t size)
{
    // New bytes can change the answer, so the steps are worked out anew. A FLCodeReader made
    // before the write must not go on, as the insertion can move the bytes that it points to.
    m_code.m_shape = FLCode::Shape::unknown;
    m_code.m_generation.renew();
    const auto* first = static_cast<const std::byte*>(bytes);
    m_code.m_bytes.insert(m_code.m_bytes.end(), first, first + size);
}

} // namespace zentyr
