/*
 * Turns a formula's syntax tree into code for a stack machine: the code of a node's operands comes
 * first, then the instruction that takes their values. Chains of operators are flattened, other
 * nodes are sent by kind to a method that fits, and conditions and loops write jumps whose targets
 * are filled in when the walk reaches them. The open loops are kept on two stacks, so that an exit
 * knows what to drop and where to go. An error does not stop the walk, but the code is then thrown
 * away.
 */
#include "formula/runtime/FLEncoder.h"

#include "formula/FLFormulaErrorInfo.h"
#include "formula/FormulaKind.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/FLParseNode.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ranges>
#include <utility>

namespace zentyr {
namespace {

using Op = FLOpcode;
using Kind = NodeKind;

template <typename Value>
using KindTable = std::initializer_list<std::pair<NodeKind, Value>>;

// The table comes by value, but copies of an initializer_list share their elements, so the pointer
// leads into the table at namespace scope and stays good after the return.
template <typename Value>
const Value* lookUp(KindTable<Value> table, NodeKind kind)
{
    const auto row = std::ranges::find(table, kind, &std::pair<NodeKind, Value>::first);
    return row == table.end() ? nullptr : &row->second;
}

constexpr KindTable<FLOpcode> literals = {
    {Kind::number, Op::pushNumber},
    {Kind::currency, Op::pushCurrency},
    {Kind::integer, Op::pushInteger},
    {Kind::boolean, Op::pushBoolean},
    {Kind::date, Op::pushDate},
    {Kind::time, Op::pushTime},
    {Kind::dateTime, Op::pushDateTime},
    {Kind::string, Op::pushString},
    {Kind::numberRange, Op::pushNumberRange},
    {Kind::currencyRange, Op::pushCurrencyRange},
    {Kind::integerRange, Op::pushIntegerRange},
    {Kind::dateRange, Op::pushDateRange},
    {Kind::timeRange, Op::pushTimeRange},
    {Kind::dateTimeRange, Op::pushDateTimeRange},
    {Kind::stringRange, Op::pushStringRange},
};

/// The instructions that follow their operands whatever the operands' types.
constexpr KindTable<FLOpcode> plainOperators = {
    {Kind::logicalNot, Op::logicalNot},
    {Kind::eqv, Op::equalBooleans},
    {Kind::toRange, Op::toRange},
    {Kind::toRangeArray, Op::toRangeArray},
    {Kind::toCurrency, Op::toCurrency},
    {Kind::toCurrencyRange, Op::toCurrencyRange},
    {Kind::toCurrencyArray, Op::toCurrencyArray},
    {Kind::toCurrencyRangeArray, Op::toCurrencyRangeArray},
    {Kind::toDateTimeAtStart, Op::toDateTimeAtStart},
    {Kind::toDateTimeAtEnd, Op::toDateTimeAtEnd},
    {Kind::toDateTimeRange, Op::toDateTimeRange},
    {Kind::toDateTimeArray, Op::toDateTimeArray},
    {Kind::toDateTimeRangeArray, Op::toDateTimeRangeArray},
};

// These kinds have no opcode of their own: finishOperator asks findOpcode for one that fits the
// operation and the types of the operands.
constexpr KindTable<FLOperation> typedOperators = {
    {Kind::unaryMinus, FLOperation::negate},   {Kind::add, FLOperation::add},
    {Kind::subtract, FLOperation::subtract},   {Kind::multiply, FLOperation::multiply},
    {Kind::divide, FLOperation::divide},       {Kind::integerDivide, FLOperation::integerDivide},
    {Kind::modulo, FLOperation::modulo},       {Kind::percent, FLOperation::percent},
    {Kind::power, FLOperation::power},         {Kind::concatenate, FLOperation::concatenate},
    {Kind::like, FLOperation::like},           {Kind::startsWith, FLOperation::startsWith},
    {Kind::equal, FLOperation::equal},         {Kind::less, FLOperation::less},
    {Kind::greater, FLOperation::greater},     {Kind::in, FLOperation::in},
    {Kind::subscript, FLOperation::subscript},
};

constexpr KindTable<RangeBounds> rangeOperators = {
    {Kind::to, RangeBounds::bothIncluded},
    {Kind::toExcludingLower, RangeBounds::includesUpper},
    {Kind::toExcludingUpper, RangeBounds::includesLower},
    {Kind::toExcludingBoth, RangeBounds::bothExcluded},
    {Kind::upTo, RangeBounds::upTo},
    {Kind::upToExcluding, RangeBounds::upToExcluded},
    {Kind::upFrom, RangeBounds::upFrom},
    {Kind::upFromExcluding, RangeBounds::upFromExcluded},
};

/// The calls whose one argument, a field or an alert, becomes the instruction's operand.
constexpr KindTable<FLOpcode> referenceCalls = {
    {Kind::evaluateAfter, Op::evaluateAfter},
    {Kind::previousValue, Op::pushPreviousValue},
    {Kind::nextValue, Op::pushNextValue},
    {Kind::previousIsNull, Op::previousIsNull},
    {Kind::isNull, Op::isNull},
    {Kind::nextIsNull, Op::nextIsNull},
    {Kind::isAlertEnabled, Op::isAlertEnabled},
    {Kind::isAlertTriggered, Op::isAlertTriggered},
    {Kind::alertMessage, Op::alertMessage},
};

/// The operators, whose code begins with that of their first operand.
bool isOperator(NodeKind kind)
{
    // The first test relies on the order of NodeKind from logicalAnd to imp. A kind that passes
    // here goes to finishOperator, which must know what to do with it or the tree is refused.
    return isBetween(kind, Kind::logicalAnd, Kind::imp) || kind == Kind::unaryPlus || lookUp(typedOperators, kind) ||
           lookUp(plainOperators, kind) || lookUp(rangeOperators, kind);
}

FormulaType typeOf(const NodePtr& node)
{
    return node ? node->valueType : FormulaType::none;
}

/// One walk over one tree. After an error it carries on, and only the first is kept.
class TreeWriter
{
public:
    TreeWriter(FLCode& code, FormulaSyntax syntax) : m_code(code), m_syntax(syntax) {}

    void writeFormula(const FLParseNode& tree)
    {
        write(&tree);
        m_code.writeInstruction(Op::end, {});
    }

    Status error() const { return m_error; }
    SourceSpan errorSpan() const { return m_errorSpan; }

private:
    /// The jumps that leave a loop, and are resolved at its end.
    using Exits = std::vector<std::uint32_t>;

    struct WhileScope
    {
        Exits exits;
        std::size_t forDepth; ///< the counted loops that were open when it began
    };

    void write(const NodePtr& node) { write(node.get()); }

    /// `a + b + c ...` is a chain down the first operands, as long as the text makes it.
    void write(const FLParseNode* node)
    {
        // The chain is walked down into a vector and finished in reverse, so its length costs no
        // call depth; only second operands recurse. For a + b + c the vector holds the outer sum
        // and then the inner one, and the code is a, b, add, c, add.
        std::vector<const FLParseNode*> operators;
        for (; node && isOperator(node->kind); node = node->first.get())
            operators.push_back(node);
        // A missing node writes nothing, which lets operators of one operand pass an empty
        // `second`.
        if (node)
            writeOperand(node);
        for (const FLParseNode* next : operators | std::views::reverse)
            finishOperator(*next);
    }

    void writeOperand(const FLParseNode* node)
    {
        switch (node->kind) {
        case Kind::functionName: return;
        case Kind::field: return writeReference(Op::pushFieldValue, node);
        case Kind::variable: return writeWithVariable(Op::pushVariable, *node, node);
        case Kind::variableValue: return writeWithVariable(Op::pushVariable, *node, node->first.get());
        case Kind::list: return writeList(*node);
        case Kind::sequence: return writeSequence(*node);
        case Kind::assignment: return writeVariableOperation(Op::assign, *node, *node);
        case Kind::counterStart: return writeVariableOperation(Op::assign, *node, node->second ? *node->second : *node);
        case Kind::redim: return writeVariableOperation(Op::redim, *node, *node);
        case Kind::redimPreserve: return writeVariableOperation(Op::redimPreserve, *node, *node);
        case Kind::variableSubscript: return writeVariableSubscript(*node);
        case Kind::itemAssignment: return writeItemAssignment(*node);
        case Kind::ifThen: return writeIf(*node);
        case Kind::arrayLiteral:
        case Kind::toArray: return writeArray(*node);
        case Kind::call: return writeCall(*node);
        case Kind::function: return writeCustomFunction(*node);
        case Kind::loopLimit: return writeLoopLimit(*node);
        case Kind::whileLoop:
        case Kind::wendLoop: return writeWhileLoop(*node);
        case Kind::doLoop: return writeDoLoop(*node);
        case Kind::forLoop: return writeForLoop(*node);
        case Kind::exitWhile: return writeExitWhile(*node);
        case Kind::exitFor: return writeExitFor(*node);
        case Kind::exitFunction: return writeExitFunction(*node);
        default: return writeFromTables(*node);
        }
    }

    void writeFromTables(const FLParseNode& node)
    {
        if (const FLOpcode* push = lookUp(literals, node.kind))
            return writeLiteral(*push, node);
        // The argument is named by the instruction and not evaluated, so no code is written for
        // it.
        if (const FLOpcode* test = lookUp(referenceCalls, node.kind))
            return writeReference(*test, node.second.get());
        recordError(EncoderError::badTree, &node);
    }

    /// What follows the code of the first operand.
    void finishOperator(const FLParseNode& node)
    {
        // Has to come before the second operand is written, since these operators run it on one of
        // two roads only.
        if (node.kind == Kind::logicalAnd || node.kind == Kind::logicalOr || node.kind == Kind::imp)
            return finishShortCircuit(node);
        write(node.second);
        if (node.kind == Kind::unaryPlus)
            return;
        if (node.kind == Kind::logicalXor)
            return finishXor(node);
        if (const RangeBounds* bounds = lookUp(rangeOperators, node.kind))
            return emit(Op::makeRange, node, *bounds);
        if (const FLOpcode* plain = lookUp(plainOperators, node.kind))
            return emit(*plain, node);

        // `Op::end` stands for no instruction, here and as the answer of findOpcode when nothing
        // fits.
        Op opcode = Op::end;
        if (const FLOperation* operation = lookUp(typedOperators, node.kind)) {
            opcode = node.second ? findOpcode(*operation, typeOf(node.first), typeOf(node.second))
                                 : findOpcode(*operation, FormulaType::none, typeOf(node.first));
        }
        if (opcode == Op::end)
            return recordError(EncoderError::badTree, &node);
        emit(opcode, node);
    }

    void writeLiteral(FLOpcode opcode, const FLParseNode& node)
    {
        // A number literal turns into a currency literal by a change of kind alone.
        const FormulaType type = opcodeInfo(opcode).constantType;
        // writeConstant lays the value out by the value's type and readConstant by the opcode's,
        // so the two must match. A number under a currency instruction passes, since both are
        // stored alike; a currency value under a number instruction does not.
        if (node.value.type() != type && withBaseType(node.value.type(), FormulaType::currency) != type)
            return recordError(EncoderError::badTree, &node);
        emit(opcode, node);
        m_code.writeConstant(opcode, node.value);
    }

    void writeReference(FLOpcode opcode, const FLParseNode* node)
    {
        const bool wantsAlert = opcodeInfo(opcode).operands == FLOperands::alert;
        if (node && wantsAlert && node->alert)
            emit(opcode, *node, m_code.referenceTo(*node->alert));
        else if (node && !wantsAlert && node->field)
            emit(opcode, *node, m_code.referenceTo(*node->field));
        else
            recordError(EncoderError::badTree, node);
    }

    void writeList(const FLParseNode& list)
    {
        for (const FLParseNode* item : listItems(&list))
            write(item);
    }

    void writeSequence(const FLParseNode& sequence)
    {
        const std::vector<const FLParseNode*> statements = statementsOf(sequence);
        // Of three statements the first two are followed by a pop, and the last leaves the value
        // of the whole sequence. Comparing `i + 1` keeps an empty list from wrapping around below
        // zero.
        for (std::size_t i = 0; i + 1 < statements.size(); ++i)
            writeForEffect(statements[i], sequence);
        if (!statements.empty())
            write(statements.back());
    }

    /// A statement whose value nobody wants.
    void writeForEffect(const FLParseNode* statement, const FLParseNode& spanOfPop)
    {
        // Reading a variable has no effect, so both the push and its pop are left out.
        if (!statement || statement->kind == Kind::variableValue)
            return;
        write(statement);
        emit(Op::pop, spanOfPop);
    }

    void writeLoopBody(const NodePtr& body)
    {
        // The body's value is dropped at each turn, so the stack has the same depth whenever the
        // loop starts over.
        if (body)
            writeForEffect(body.get(), *body);
    }

    // Variables

    void writeVariable(const FLParseNode* name)
    {
        // A variable read as a value is wrapped in a node of its own; the variable hangs below it.
        if (name && name->kind == Kind::variableValue)
            name = name->first.get();
        if (name && name->variable)
            m_code.write(m_code.referenceTo(*name->variable));
        else
            recordError(EncoderError::badTree, name);
    }

    void writeWithVariable(FLOpcode opcode, const FLParseNode& place, const FLParseNode* name)
    {
        emit(opcode, place);
        writeVariable(name);
    }

    /// For a node of the form (variable, operand).
    void writeVariableOperation(FLOpcode opcode, const FLParseNode& node, const FLParseNode& place)
    {
        write(node.second);
        writeWithVariable(opcode, place, node.first.get());
    }

    void writeVariableSubscript(const FLParseNode& node)
    {
        const Op opcode = findOpcode(FLOperation::variableSubscript, typeOf(node.first), typeOf(node.second));
        if (opcode == Op::end)
            return recordError(EncoderError::badTree, &node);
        writeVariableOperation(opcode, node, node);
    }

    void writeItemAssignment(const FLParseNode& node)
    {
        if (!node.first)
            return recordError(EncoderError::badTree, &node);
        // Puts the subscript on the stack, then the new value above it; the variable is an operand
        // of assignItem.
        write(node.first->second);
        write(node.second);
        writeWithVariable(Op::assignItem, node, node.first->first.get());
    }

    // Conditions

    /// An else-if chain is as long as the text makes it.
    void writeIf(const FLParseNode& first)
    {
        Exits exits;
        const FLParseNode* node = &first;
        // For `if a then b else if c then d else e` the loop writes a, b, c and d with their
        // jumps, and e follows after it. Each false condition leads to the next condition or to e,
        // and the jumps after b and d both end up behind e.
        for (; node && node->kind == Kind::ifThen; node = node->second->second.get()) {
            if (!isKind(node->second, Kind::thenElse))
                return recordError(EncoderError::badTree, node);
            write(node->first);
            exits.push_back(writeThenPart(*node, [&] { write(node->second->first); }));
        }
        write(node);
        for (const std::uint32_t exit : exits)
            m_code.resolveJump(exit);
    }

    /// Follows a condition. Gives the jump that must be resolved after the else part.
    template <typename WritePart>
    std::uint32_t writeThenPart(const FLParseNode& node, WritePart writePart)
    {
        const std::uint32_t toElse = m_code.writeJump(Op::jumpIfFalse, node.span);
        writePart();
        const std::uint32_t toEnd = m_code.writeJump(Op::jump, node.span);
        // Resolved only after the jump to the end is written, so a false condition lands behind
        // that jump and not on it.
        m_code.resolveJump(toElse);
        return toEnd;
    }

    void finishShortCircuit(const FLParseNode& node)
    {
        // The jump takes the left value, so one road pushes a constant and the other runs the
        // second operand. For `and`, a false left gives false; for `or`, a true left gives true;
        // for `imp`, a false left gives true. On the opposite left value the result is the second
        // operand's.
        const auto writePart = [&](bool leftValue) {
            if (leftValue == (node.kind == Kind::logicalOr))
                writeBoolean(node.kind != Kind::logicalAnd, node);
            else
                write(node.second);
        };
        const std::uint32_t toEnd = writeThenPart(node, [&] { writePart(true); });
        writePart(false);
        m_code.resolveJump(toEnd);
    }

    void finishXor(const FLParseNode& node)
    {
        // Both values are on the stack and the jump takes the right one. If it is true the left
        // one is negated, otherwise it stays: true with true gives false, true with false gives
        // true.
        const std::uint32_t toEnd = m_code.writeJump(Op::jumpIfFalse, node.span);
        emit(Op::logicalNot, node);
        m_code.resolveJump(toEnd);
    }

    void writeBoolean(bool value, const FLParseNode& node) { emit(Op::pushBoolean, node, std::uint8_t{value}); }

    // Arrays and calls

    std::uint16_t countOf(const NodePtr& list)
    {
        const std::size_t count = listLength(list.get());
        // The operand has 16 bits, so 65536 items would be stored as 0. The recorded error makes
        // encode drop the code, so the shortened count goes no further.
        if (count > std::numeric_limits<std::uint16_t>::max())
            recordError(EvaluatorError::tooComplex, list.get());
        return static_cast<std::uint16_t>(count);
    }

    void writeArray(const FLParseNode& node)
    {
        write(node.first);
        emit(Op::makeArray, node, FLArrayOperands{static_cast<std::uint16_t>(node.valueType), countOf(node.first)});
    }

    void writeCall(const FLParseNode& node)
    {
        if (!isKind(node.first, Kind::functionName))
            return recordError(EncoderError::badTree, &node);
        const FLParseNode& name = *node.first;
        if (name.function == FunctionId::customFunction && !name.field)
            return recordError(EncoderError::badTree, &name);
        write(node.second);
        // Two meanings in one operand: an index into the code's field table where the name has a
        // field, else the index in the library.
        const std::uint32_t reference = name.field ? m_code.referenceTo(*name.field) : name.libraryIndex;
        emit(Op::callFunction, node, FLCallOperands{name.function, countOf(node.second), reference});
    }

    void writeCustomFunction(const FLParseNode& node)
    {
        std::vector<const FLParseNode*> parameters = listItems(node.first.get());
        std::uint16_t optionalCount = 0;
        // Taken by reference to the pointer, so that an optional parameter is replaced by its
        // variable for the loop below. The default values are left on the stack in the order of
        // the parameters.
        for (const FLParseNode*& parameter : parameters) {
            if (parameter->kind == Kind::optionalParameter) {
                write(parameter->second);
                parameter = parameter->first.get();
                ++optionalCount;
            }
        }
        emit(Op::bindParameters, node, FLParameterOperands{countOf(node.first), optionalCount});
        // The parameters (a, b, c) are written as c, b, a. One index must follow for each of the
        // `count` parameters, as skipOperands passes over just that many.
        for (const FLParseNode* parameter : parameters | std::views::reverse)
            writeVariable(parameter);

        // Exit Function leads to the end of the body, and leaves a value there as the body would.
        write(node.second);
        // Emptied at the same time, so that no exit is resolved twice.
        resolve(std::exchange(m_functionExits, {}));
    }

    // Loops. Each has the value True.

    void writeLoopLimit(const FLParseNode& node)
    {
        // The limit is taken from the node's value now and not worked out at run time, so it has
        // to be a whole number.
        const std::optional<std::int32_t> limit = node.first ? node.first->value.wholeNumber() : std::nullopt;
        if (!limit)
            return recordError(EncoderError::badTree, &node);
        emit(Op::setLoopLimit, node, static_cast<std::uint32_t>(*limit));
    }

    void writeWhileLoop(const FLParseNode& node)
    {
        // A wendLoop opens no scope, so an Exit While inside it belongs to the next loop around
        // that has one.
        const bool canBeLeft = node.kind == Kind::whileLoop;
        const std::uint32_t start = m_code.position();
        write(node.first);
        const std::uint32_t toEnd = m_code.writeJump(Op::loopJumpIfFalse, node.span);
        if (canBeLeft)
            openWhileScope();
        writeLoopBody(node.second);
        emit(Op::jumpBack, node, start);
        m_code.resolveJump(toEnd);
        if (canBeLeft)
            closeWhileScope();
        writeBoolean(true, node);
    }

    void writeDoLoop(const FLParseNode& node)
    {
        if (!node.second)
            return recordError(EncoderError::badTree, &node);
        openWhileScope();
        const std::uint32_t start = m_code.position();
        writeLoopBody(node.first);
        write(node.second);
        // The jump back is taken on false, so negating the condition repeats the body while the
        // condition is true.
        emit(Op::logicalNot, *node.second);
        emit(Op::loopJumpIfFalse, *node.second, start);
        closeWhileScope();
        writeBoolean(true, node);
    }

    void writeForLoop(const FLParseNode& node)
    {
        const FLParseNode* counterStart = node.first ? node.first->first.get() : nullptr;
        // The size is fixed because the values stay on the stack during the loop and
        // writeLeavingForLoops drops exactly valuesPerForLoop of them.
        if (listLength(node.first.get()) != valuesPerForLoop || !counterStart || !counterStart->first)
            return recordError(EncoderError::badTree, &node);
        write(node.first);
        const std::uint32_t start = m_code.position();
        // The test is itself a jump out of the loop, so its place opens the list of exits, and the
        // normal end and Exit For meet at the same instruction.
        m_forScopes.push_back({m_code.writeJump(Op::forTest, node.span)});
        writeLoopBody(node.second);
        writeWithVariable(Op::forStep, *counterStart->first, counterStart->first.get());
        emit(Op::jumpBack, node, start);
        resolve(m_forScopes.back());
        m_forScopes.pop_back();
        // Stands after the exits are resolved, so that a loop left by the test and one left by
        // Exit For both pass it.
        writeLeavingForLoops(1, node);
        writeBoolean(true, node);
    }

    void openWhileScope() { m_whileScopes.push_back({{}, m_forScopes.size()}); }

    void closeWhileScope()
    {
        resolve(m_whileScopes.back().exits);
        m_whileScopes.pop_back();
    }

    void writeLeavingForLoops(std::size_t loopCount, const FLParseNode& node)
    {
        emit(Op::popValues, node, static_cast<std::uint32_t>(loopCount * valuesPerForLoop));
    }

    void writeExitWhile(const FLParseNode& node)
    {
        if (m_whileScopes.empty()) {
            const bool isBasic = m_syntax == FormulaSyntax::dedudOvovoz;
            return recordError(isBasic ? EncoderError::exitDoOutsideLoop : EncoderError::exitWhileOutsideLoop, &node);
        }
        // Drops the values of the counted loops opened inside this while loop, and no others. With
        // a forDepth of 1 and three counted loops open, those of two are dropped.
        writeLeavingForLoops(m_forScopes.size() - m_whileScopes.back().forDepth, node);
        m_whileScopes.back().exits.push_back(m_code.writeJump(Op::jumpBack, node.span));
    }

    void writeExitFor(const FLParseNode& node)
    {
        if (m_forScopes.empty())
            return recordError(EncoderError::exitForOutsideLoop, &node);
        // Drops nothing itself: the popValues behind the loop does that, and a while loop in
        // between keeps no values on the stack.
        m_forScopes.back().push_back(m_code.writeJump(Op::jumpBack, node.span));
    }

    void writeExitFunction(const FLParseNode& node)
    {
        // The drop comes before the push, or it would take the True that is to be the value of the
        // body.
        writeLeavingForLoops(m_forScopes.size(), node);
        writeBoolean(true, node);
        m_functionExits.push_back(m_code.writeJump(Op::jumpBack, node.span));
    }

    void resolve(const Exits& exits)
    {
        for (const std::uint32_t place : exits)
            m_code.resolveJump(place);
    }

    template <typename... Operands>
    void emit(FLOpcode opcode, const FLParseNode& place, const Operands&... operands)
    {
        // The operand's C++ type fixes how many bytes are written, so callers must pass exactly
        // the type that the reader will read.
        m_code.writeInstruction(opcode, place.span);
        (m_code.write(operands), ...);
    }

    void recordError(Status error, const FLParseNode* node)
    {
        if (failed(m_error))
            return;
        m_error = error;
        m_errorSpan = node ? node->span : SourceSpan{};
    }

    FLCodeWriter m_code;
    FormulaSyntax m_syntax;
    std::vector<WhileScope> m_whileScopes;
    std::vector<Exits> m_forScopes;
    Exits m_functionExits;
    Status m_error = Status::ok;
    SourceSpan m_errorSpan;
};

} // namespace

Status FLEncoder::encode(const FLParseNode* tree, std::unique_ptr<FLCode>& code) const
{
    // No tree is no error, and `code` keeps what it held.
    if (!tree)
        return Status::ok;
    auto written = std::make_unique<FLCode>();
    TreeWriter writer(*written, m_syntax);
    writer.writeFormula(*tree);
    // After an error `code` keeps what it held, since the new code is handed over only at the end.
    if (failed(writer.error()))
        return reportFormulaError(writer.error(), {m_formula, writer.errorSpan()});
    code = std::move(written);
    return Status::ok;
}

} // namespace zentyr
