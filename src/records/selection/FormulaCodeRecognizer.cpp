/*
 * Runs a formula's compiled code once, from front to back, on a stack of expressions instead of
 * values, so that the one node left at the end describes the whole formula. An instruction builds
 * its node from those it takes off the stack, or leaves an unrecognized one in their place.
 * Formula fields are followed by a nested walk that shares a counter with the walk around it. The
 * finished tree goes to a temporary DSSelectionFilter, whose root is then joined to the caller's
 * filter.
 */
#include "records/selection/FormulaCodeRecognizer.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/runtime/FLCode.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/selection/RecognizerExpressions.h"

namespace zentyr {

namespace {

using namespace recognizer;
using Node = RecognizerNode;
using Kind = RecognizerNode::Kind;

constexpr std::size_t stackCapacity = 8080;
// The outer formula has depth 0, and a walk at depth 32 inlines nothing more. This also ends a
// formula that reaches itself through others.
constexpr int deepestInlining = 32;
/// Formulas that each name the one before twice would otherwise take time without end.
constexpr int mostInlinings = 2000;

// `inString` shares its operation with the membership test, but is left out here, so that `step`
// goes on to `operandCountOf`, takes its two values and pushes an unrecognized one.
std::optional<Kind> testOf(FLOpcode opcode)
{
    switch (opcodeInfo(opcode).operation) {
    case FLOperation::equal: return Kind::equal;
    case FLOperation::less: return Kind::less;
    case FLOperation::greater: return Kind::greater;
    case FLOperation::like: return Kind::like;
    case FLOperation::startsWith: return Kind::startsWith;
    case FLOperation::in: return opcode == FLOpcode::inString ? std::nullopt : std::optional(Kind::in);
    default: return std::nullopt;
    }
}

/// How many values an instruction of which the recognizer makes nothing takes from the stack. It leaves one.
std::optional<std::size_t> operandCountOf(FLOpcode opcode)
{
    using enum FLOpcode;
    // The groups below rely on the order of the enumerators: an opcode added inside one of them
    // takes on that group's operand count.
    const auto isWithin = [&](FLOpcode first, FLOpcode last) { return opcode >= first && opcode <= last; };
    if (opcode == pushVariable || isWithin(pushPreviousValue, pushNextValue) || isWithin(evaluateAfter, alertMessage))
        return 0;
    if (opcode == assign || isWithin(toRange, negateCurrency) || isWithin(variableStringCharacter, variableSubArray) ||
        isWithin(redim, redimPreserve))
        return 1;
    if (opcode == assignItem || isWithin(addNumbers, percentCurrency) || opcode == inString ||
        isWithin(arrayItem, subArray))
        return 2;
    // With an unknown effect on the stack, nothing after the instruction could be trusted, so
    // `step` gives up the whole walk.
    return std::nullopt;
}

/// Some value of a parameter's type and shape.
Node makePlaceholder(const RDFieldDefinition& parameter)
{
    constexpr std::array<std::byte, sizeof(double)> zero{};
    FLValue value;
    if (!value.setFieldValue(parameter.getValueType(), zero.data()))
        return {};
    Node node = makeValue(value);
    // The same node serves as both ends. If the parameter also allows several values, the result
    // is a list that holds this one range.
    if (parameter.allowsRangeValues())
        node = makeRange(node, node, RangeBounds::bothIncluded);
    return parameter.allowsMultipleValues() ? makeList({std::move(node)}) : node;
}

class FormulaCodeRecognizer
{
public:
    FormulaCodeRecognizer(const FLCode& code, const RecognizerOptions& options, int& inlinings, int depth)
        : m_reader(code), m_options(options), m_inlinings(inlinings), m_depth(depth)
    {}

    static std::optional<Node> recognize(const RDFormulaFieldDefinitionBase& formula, const RecognizerOptions& options,
                                         int& inlinings, int depth)
    {
        // Where nulls count as default values, a test accepts rows that the same test in a server would not.
        if (!formula.getCode() || formula.getNullHandling() == NullHandling::defaultValues)
            return std::nullopt;
        return FormulaCodeRecognizer(*formula.getCode(), options, inlinings, depth).walk();
    }

private:
    // "if c then a else b" is laid out as c, jumpIfFalse, a, jump, b. By the target of the jump,
    // the three values lie on the stack in that order, and `joinConditional` makes one of them.
    std::optional<Node> walk()
    {
        while (!m_reader.atEnd()) {
            // Joins come before the instruction at this position is read, as it expects the single
            // joined value. Nested conditionals can end at one position: the inner one was added
            // last and is joined first, which gives the outer one its else value.
            while (!m_joins.empty() && m_joins.back() == m_reader.position())
                joinConditional();
            SourceSpan span;
            const FLOpcode opcode = m_reader.readInstruction(span);
            if (opcode == FLOpcode::end)
                break;
            // `take` only records an underflow and hands out empty nodes, so it has to be checked
            // here.
            if (!step(opcode) || m_hasUnderflowed || m_stack.size() > stackCapacity)
                return std::nullopt;
        }
        // A jump backwards, as in a loop, has a target that the walk never comes to again, so its
        // conditional stays open and is caught here.
        if (m_stack.size() != 1 || m_hasUnderflowed || m_openConditionals != 0)
            return std::nullopt;
        return popNode();
    }

    // Gives false only for an instruction whose effect on the stack is unknown. Operands in the
    // code must be read or skipped even where they are of no use, or the next instruction would be
    // read from the wrong place.
    bool step(FLOpcode opcode)
    {
        using enum FLOpcode;
        if (opcode >= pushNumber && opcode <= pushStringRange) {
            FLValue value;
            m_reader.readConstant(opcode, value);
            return push(makeValue(value));
        }
        if (const std::optional<Kind> test = testOf(opcode))
            return combine([&](Node left, Node right) { return makeTest(*test, std::move(left), std::move(right)); });

        switch (opcode) {
        case pushFieldValue: return push(recognizeField(m_reader.readField()));
        case isNull: return push(recognizeNullTest(m_reader.readField()));
        case pop: take(1); return true;
        // The value stays as it is, so a field converted to currency can still be tested. Left to
        // `operandCountOf`, it would become unrecognized.
        case toCurrency:
        case toCurrencyRange:
        case toCurrencyArray:
        case toCurrencyRangeArray: return true;
        case addArrays: return combine(joinLists);
        // The index is a single number for one and a range for the other, and
        // `makeLeadingSubstring` takes both.
        case stringCharacter:
        case substring: return combine(makeLeadingSubstring);
        case FLOpcode::makeRange: return stepRange(m_reader.read<RangeBounds>());
        case makeArray: return push(makeList(take(m_reader.read<FLArrayOperands>().count)));
        case callFunction: take(m_reader.read<FLCallOperands>().argumentCount); return push({});
        case logicalNot: {
            Node operand = popNode();
            negate(operand);
            return push(std::move(operand));
        }
        // The condition stays on the stack, and both branches are run.
        case jumpIfFalse:
            ++m_openConditionals;
            m_reader.skipOperands(opcode);
            return true;
        case jump: m_joins.push_back(m_reader.read<std::uint32_t>()); return true;
        default: break;
        }

        const std::optional<std::size_t> operandCount = operandCountOf(opcode);
        if (!operandCount)
            return false;
        m_reader.skipOperands(opcode);
        take(*operandCount);
        return push({});
    }

    // The `using enum` in `step` makes the plain name `makeRange` mean the opcode there, while
    // here it is the function.
    bool stepRange(RangeBounds bounds)
    {
        // The upper end was pushed last and so comes off first. An open end has no value on the
        // stack, and popping one for it would take a value that belongs to another instruction.
        Node upper = hasUpperBound(bounds) ? popNode() : Node{};
        Node lower = hasLowerBound(bounds) ? popNode() : Node{};
        return push(makeRange(std::move(lower), std::move(upper), bounds));
    }

    void joinConditional()
    {
        m_joins.pop_back();
        --m_openConditionals;
        std::vector<Node> parts = take(3);
        push(makeConditional(std::move(parts[0]), std::move(parts[1]), std::move(parts[2])));
    }

    Node recognizeNullTest(RDFieldDefinition& field)
    {
        // A formula can be null although the field that it shows is not, and the reverse.
        return field.getFieldKind() == FieldKind::formula ? Node{} : makeNullTest(recognizeField(field));
    }

    Node recognizeField(RDFieldDefinition& field)
    {
        if (field.isMemoType() || field.isBlobOrGraphicType())
            return {};
        switch (field.getFieldKind()) {
        case FieldKind::database:
            return static_cast<RDDatabaseFieldDefinition&>(field).getColumnCapability() ? makeField(field) : Node{};
        case FieldKind::sqlExpression: return makeField(field);
        case FieldKind::parameter: return recognizeParameter(field);
        case FieldKind::formula:
            // The cast relies on the field kind just tested.
            return m_options.formulaFieldsAreOpaque ? makeField(field)
                                                    : inlineFormula(static_cast<RDFormulaFieldDefinitionBase&>(field));
        default: return {};
        }
    }

    Node recognizeParameter(RDFieldDefinition& parameter) const
    {
        if (!m_options.getParameterValue)
            return makePlaceholder(parameter);
        FLValue value;
        return m_options.getParameterValue(parameter, value) ? makeValue(value) : Node{};
    }

    Node inlineFormula(const RDFormulaFieldDefinitionBase& formula)
    {
        // The counter goes up only when the first two checks let the formula through, so the
        // 2000th inlining is still done and the 2001st is not.
        if (formula.getEvaluationTime() == EvaluationTime::whilePrintingRecords || m_depth >= deepestInlining ||
            ++m_inlinings > mostInlinings)
            return {};
        // Inner code that cannot be followed costs the outer formula just this one value.
        return recognize(formula, m_options, m_inlinings, m_depth + 1).value_or(Node{});
    }

    bool push(Node node)
    {
        m_stack.push_back(std::move(node));
        return true;
    }

    /// The top values, the lowest first.
    std::vector<Node> take(std::size_t count)
    {
        // Callers index the result without looking at its size, so it has `count` nodes even when
        // the stack is too short.
        if (count > m_stack.size()) {
            m_hasUnderflowed = true;
            return std::vector<Node>(count);
        }
        const auto first = m_stack.end() - static_cast<std::ptrdiff_t>(count);
        std::vector<Node> taken(std::make_move_iterator(first), std::make_move_iterator(m_stack.end()));
        m_stack.erase(first, m_stack.end());
        return taken;
    }

    Node popNode() { return std::move(take(1).front()); }

    bool combine(auto make)
    {
        std::vector<Node> operands = take(2);
        return push(make(std::move(operands[0]), std::move(operands[1])));
    }

    FLCodeReader m_reader;
    const RecognizerOptions& m_options;
    // Shared by reference with the nested walks, so that the limit holds for the whole tree of
    // formulas and not for each level.
    int& m_inlinings;
    int m_depth;

    std::vector<Node> m_stack;
    std::vector<std::uint32_t> m_joins; ///< Where the branches of each open conditional meet.
    // Raised by jumpIfFalse and lowered by a join, so it is zero only when each condition has met
    // its end.
    int m_openConditionals = 0;
    bool m_hasUnderflowed = false;
};

} // namespace

std::optional<RecognizerNode> recognizeCode(const RDFormulaFieldDefinitionBase& formula,
                                            const RecognizerOptions& options)
{
    int inlinings = 0;
    return FormulaCodeRecognizer::recognize(formula, options, inlinings, 0);
}

bool recognizeSelectionFormula(const RDFormulaFieldDefinitionBase* formula, const RecognizerOptions& options,
                               DSSelectionFilter& filter)
{
    // No formula means no restriction: the filter stays as it is, and that is exact.
    if (!formula || !formula->getCode())
        return true;

    // Built apart, with the same treatment of unrecognized conditions, and then required in
    // addition to what the filter already holds.
    DSSelectionFilter tests(filter.unrecognisedConditions());
    const bool isExact = tests.buildFromFormula(recognizeCode(*formula, options).value_or(RecognizerNode{}));
    if (std::optional<DSFilterNode> root = tests.takeRoot())
        filter.andNode(std::move(*root));
    return isExact;
}

} // namespace zentyr
