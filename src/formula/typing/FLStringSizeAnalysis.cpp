/*
 * Finds an upper bound for the length of each string or string array in the tree, and stores it in
 * the node's maxSize. Nodes are sized after their children, while a map follows the largest size
 * that each variable can have at that point. Loops and branches make assignments uncertain, so
 * sizes then only grow or become unbounded. A call of a custom function is analysed on a copy of
 * the function's tree, with the sizes of its arguments as the starting sizes of the parameters.
 */
#include "formula/typing/FLStringSizeAnalysis.h"

#include "formula/FormulaMessages.h"
#include "formula/syntax/TreeWalk.h"
#include "formula/typing/FieldReferences.h"
#include "formula/typing/StringSizes.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace zentyr {
namespace {

/// Each call of a custom function is analysed anew. Beyond these limits a call counts as unbounded.
constexpr unsigned maxCallDepth = 32;
// The depth limit alone would not do: 32 nested functions that each call the next twice make
// billions of calls. The count is shared by all the analyses of one formula.
constexpr unsigned maxCalls = 10'000;

bool holdsStrings(const FLParseNode& node)
{
    // String ranges do not count, so the analysis leaves the maxSize of such nodes as it is.
    return node.valueType == FormulaType::string || node.valueType == FormulaType::stringArray;
}

/// Whether the second child, or either, may be passed over when the node is evaluated.
bool isConditional(NodeKind kind)
{
    return kind == NodeKind::thenElse || kind == NodeKind::logicalAnd || kind == NodeKind::logicalOr ||
           kind == NodeKind::imp;
}

/// The analysis of one formula, or of one call of a custom function.
class FLStringSizeAnalysis
{
public:
    FLStringSizeAnalysis(FLCompileContext& context, unsigned& calls, unsigned depth = 0)
        : m_context(context), m_calls(calls), m_depth(depth)
    {}

    bool analyse(NodePtr& root);

private:
    Walk enter(FLParseNode& node);
    bool leave(FLParseNode& node);
    std::optional<std::uint32_t> sizeOf(const FLParseNode& node);

    std::uint32_t& recordOf(const FLParseNode& variable);
    std::uint32_t assign(const FLParseNode& variable, const FLParseNode& value, bool replacesValue);
    bool isCertainToRun() const { return m_loopDepth == 0 && m_branchDepth == 0; }

    std::optional<std::uint32_t> customFunctionSize(const FLParseNode& call);
    std::optional<std::uint32_t> analyseCall(NodePtr root, ArgumentNodes arguments);
    void noteExit();

    FLCompileContext& m_context;
    // Refers to the counter of the outermost analysis, so nested calls use up the same allowance.
    unsigned& m_calls;
    unsigned m_depth;
    /// The variables only serve as keys here.
    std::unordered_map<const FLFormulaVariable*, std::uint32_t> m_variableSizes;
    unsigned m_loopDepth = 0;
    unsigned m_branchDepth = 0;

    const FLParseNode* m_resultVariable = nullptr; ///< of a custom function that has one
    bool m_hasExit = false;
    std::uint32_t m_exitSize = emptyStringSize;
};

bool FLStringSizeAnalysis::analyse(NodePtr& root)
{
    return walkTree(root, [&](NodePtr& node) { return enter(*node); }, [&](NodePtr& node) { return leave(*node); });
}

Walk FLStringSizeAnalysis::enter(FLParseNode& node)
{
    // Both counters must go up here and down in leave by the same tests, or later assignments
    // would be judged wrongly. The condition of an "if" lies outside its thenElse node, so an
    // assignment in it still counts as certain to run.
    m_loopDepth += isLoop(node.kind);
    m_branchDepth += isConditional(node.kind);
    return Walk::descend;
}

bool FLStringSizeAnalysis::leave(FLParseNode& node)
{
    m_loopDepth -= isLoop(node.kind);
    m_branchDepth -= isConditional(node.kind);
    // An exit within a loop may be taken in a later round, after the assignments that follow it.
    if (node.kind == NodeKind::exitFunction || (isLoop(node.kind) && m_hasExit))
        noteExit();

    if (!holdsStrings(node))
        return true;
    const std::optional<std::uint32_t> size = sizeOf(node);
    node.maxSize = size.value_or(unboundedStringSize);
    // No size means that a node with a string type has a kind or shape that sizeOf does not know,
    // which is reported as a bad tree. Unbounded is a size and no error.
    return size || m_context.recordError(CompileError::badTree, node);
}

std::optional<std::uint32_t> FLStringSizeAnalysis::sizeOf(const FLParseNode& node)
{
    const FLParseNode* first = node.first.get();
    const FLParseNode* second = node.second.get();
    switch (node.kind) {
    case NodeKind::string:
    case NodeKind::field: return node.maxSize;
    case NodeKind::variable: return recordOf(node);
    case NodeKind::add:
        // Adding two strings joins them, but adding string arrays leaves each item as long as it
        // was, so the larger bound holds.
        return node.valueType == FormulaType::string ? joinedSize(first->maxSize, second->maxSize)
                                                     : largestSize(std::array{first, second});
    case NodeKind::concatenate: return joinedSize(textSize(std::array{first}), textSize(std::array{second}));
    case NodeKind::assignment: return assign(*first, *second, isCertainToRun());
    // The other items keep their lengths, so this never lowers the record: an item of size 4 put
    // into an array of size 10 leaves 10.
    case NodeKind::itemAssignment: return assign(*first->first, *second, false);
    case NodeKind::redim:
        // If this may be skipped, the old items may survive, and the record must keep their size.
        if (isCertainToRun())
            recordOf(*first) = emptyStringSize;
        return emptyStringSize;
    case NodeKind::redimPreserve:
    case NodeKind::variableValue:
    case NodeKind::toArray: return first->maxSize;
    case NodeKind::sequence:
    case NodeKind::function:
    case NodeKind::ifThen:
    case NodeKind::previousValue:
    case NodeKind::nextValue: return second->maxSize;
    case NodeKind::thenElse: return largestSize(std::array{first, second});
    case NodeKind::alertMessage: return unboundedStringSize;
    case NodeKind::arrayLiteral: return first ? largestSize(listItems(first)) : unboundedStringSize;
    case NodeKind::subscript: return subscriptSize(*first, *second);
    case NodeKind::variableSubscript: {
        // The variable is read after the index, which may have assigned it.
        FLParseNode base(static_cast<const FLToken&>(*first));
        base.maxSize = recordOf(*first);
        return subscriptSize(base, *second);
    }
    case NodeKind::call:
        return first->function == FunctionId::customFunction ? customFunctionSize(node) : functionResultSize(node);
    default: return std::nullopt;
    }
}

/// A global or shared variable may have been given any value elsewhere.
std::uint32_t& FLStringSizeAnalysis::recordOf(const FLParseNode& variable)
{
    // The key is the variable pointer of the node, so the pass that fills it must have run before
    // this one.
    const std::uint32_t initial = variable.scope == VariableScope::local ? emptyStringSize : unboundedStringSize;
    return m_variableSizes.try_emplace(variable.variable, initial).first->second;
}

std::uint32_t FLStringSizeAnalysis::assign(const FLParseNode& variable, const FLParseNode& value, bool replacesValue)
{
    std::uint32_t& record = recordOf(variable);
    // In a loop the value may build on that of the round before: s := s + "ab" adds two characters
    // each time, and one walk over the body cannot tell how often. A string literal has the same
    // size in every round.
    if (m_loopDepth > 0 && value.kind != NodeKind::string)
        record = unboundedStringSize;
    else
        record = replacesValue ? value.maxSize : std::max(record, value.maxSize);
    return value.maxSize;
}

void FLStringSizeAnalysis::noteExit()
{
    m_hasExit = true;
    // An exit returns what the result variable holds at that moment, which a later assignment may
    // replace by something shorter. Hence the maximum over the exits.
    if (m_resultVariable)
        m_exitSize = std::max(m_exitSize, recordOf(*m_resultVariable));
}

std::optional<std::uint32_t> FLStringSizeAnalysis::customFunctionSize(const FLParseNode& call)
{
    const FLCustomFunctionSignature* signature = signatureOf(*call.first);
    if (!signature || !signature->resultNode)
        return std::nullopt;
    // Calls at depths 0 to 31 are followed. The counter only rises for those, because the depth is
    // tested first.
    if (m_depth >= maxCallDepth || ++m_calls > maxCalls)
        return unboundedStringSize;
    // The copy is needed because the analysis writes sizes into the nodes, and the next call may
    // bring other arguments. The new object starts with no variable sizes and outside any loop,
    // even if the call itself stands in one.
    return FLStringSizeAnalysis(m_context, m_calls, m_depth + 1)
        .analyseCall(clone(*signature->resultNode), listItems(call.second.get()));
}

std::optional<std::uint32_t> FLStringSizeAnalysis::analyseCall(NodePtr root, ArgumentNodes arguments)
{
    FLParseNode* function = root.get();
    // With a result variable the root is a sequence of the function and a read of that variable;
    // otherwise it is the function itself.
    if (root->kind == NodeKind::sequence) {
        function = root->first.get();
        m_resultVariable = root->second->first.get();
    }

    std::size_t index = 0;
    for (NodePtr* parameter : listSlots(function->first)) {
        const bool isOptional = isKind(*parameter, NodeKind::optionalParameter);
        // The default has no size until it is analysed, and it must have one before the record of
        // the parameter is set below.
        if (isOptional && !analyse((*parameter)->second))
            return std::nullopt;
        // Arguments are matched by position. If one of size 5 is passed for two parameters, the
        // second with the default "ab", the records are 5 and 2. A parameter with neither argument
        // nor default is unbounded.
        const FLParseNode* value = index < arguments.size() ? arguments[index++] : (*parameter)->second.get();
        recordOf(isOptional ? *(*parameter)->first : **parameter) = value ? value->maxSize : unboundedStringSize;
    }
    // The body is analysed only now, when the parameters have their sizes. The result covers both
    // the normal end and any exit.
    return analyse(root) ? std::optional(std::max(root->maxSize, m_exitSize)) : std::nullopt;
}

} // namespace

bool analyseStringSizes(FLCompileContext& context, NodePtr& root)
{
    // Must outlive the whole analysis, since the nested ones keep a reference to it.
    unsigned calls = 0;
    return FLStringSizeAnalysis(context, calls).analyse(root);
}

} // namespace zentyr
