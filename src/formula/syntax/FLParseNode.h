// A node of a formula's parse tree, or a token of the scanner.
//
// Both syntaxes are parsed into the same tree. The type checker annotates and rewrites it in place, the constant
// folder prunes it, and the encoder turns it into code. A node owns its children; the root belongs to whoever asked
// for the parse. NodeKind.h says which members each kind uses.
//
// The parsers limit how deep a text nests, but not how long it is: lists, sequences, else-if branches and the first
// operands of operators form chains of any length. Follow those with loops (listItems, statementsOf), or go through
// the whole tree with TreeWalk.h.
#pragma once

#include "fields/FieldUse.h"
#include "formula/FormulaKind.h"
#include "formula/FormulaType.h"
#include "formula/FunctionId.h"
#include "formula/SourceSpan.h"
#include "formula/runtime/FLValue.h"
#include "formula/syntax/NodeKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class FLFormulaVariable;
class RDReportAlert;
struct FLParseNode;

/// Owns a subtree. A reference to one is a slot, into which a pass may put another node.
using NodePtr = std::unique_ptr<FLParseNode>;

/// All of a node but its children.
struct FLToken
{
    NodeKind kind = NodeKind::invalid;
    FormulaType valueType = FormulaType::none;
    std::uint32_t maxSize = 0; ///< the most bytes that a string value takes, with its terminator
    SourceSpan span;

    std::wstring name; ///< of a variable (as its declaration spells it), a function or a field
    FLValue value;     ///< of a literal

    FunctionId function = {};
    std::uint16_t libraryIndex = 0; ///< which function of the user function libraries
    FieldUse field;                 ///< the field of a reference, or the custom function of a function name

    VariableScope scope = VariableScope::local;
    /// Filled in by the compiler before folding and encoding; good until the compile ends.
    FLFormulaVariable* variable = nullptr;

    /// Belongs to the report. Only checked trees name alerts, and none of those outlives its compile.
    RDReportAlert* alert = nullptr;
};

struct FLParseNode : FLToken
{
    explicit FLParseNode(FLToken token) : FLToken(std::move(token)) {}
    ~FLParseNode();

    NodePtr first;
    NodePtr second;
};

/// The bytes that a string of this many characters takes with its terminator.
constexpr std::uint32_t stringSizeOf(std::size_t length)
{
    return static_cast<std::uint32_t>((length + 1) * sizeof(wchar_t));
}

// Making nodes

NodePtr makeNode(NodeKind kind, SourceSpan span, NodePtr first = nullptr, NodePtr second = nullptr);
NodePtr makeNode(const FLToken& token);
NodePtr makeNumber(double hundredths, SourceSpan span);
NodePtr makeBoolean(bool flag, SourceSpan span);
/// The literal of a simple value or a range, or the array literal of an array.
NodePtr makeLiteral(const FLValue& value, SourceSpan span);
NodePtr makeFieldReference(RDFieldDefinition& field, SourceSpan span);
NodePtr makeVariable(std::wstring name, FormulaType type, VariableScope scope, SourceSpan span);

/// Chains the items into a list; null when there are none.
NodePtr makeList(std::vector<NodePtr> items);

/// A deep copy.
NodePtr clone(const FLParseNode& node);

/// Puts a node that lies below `slot` in its place, and destroys the rest.
void replaceWithDescendant(NodePtr& slot, NodePtr& descendant);

// Asking about nodes

inline bool isKind(const NodePtr& node, NodeKind kind)
{
    return node && node->kind == kind;
}

/// A literal, or a list of nothing but literals.
bool isConstantList(const FLParseNode* node);

/// A literal, or an array literal of one or more literals.
bool isConstantValue(const FLParseNode* node);

/// The value of a node for which isConstantValue holds.
FLValue constantValue(const FLParseNode& node);

// Lists and sequences

std::size_t listLength(const FLParseNode* list);
std::vector<const FLParseNode*> listItems(const FLParseNode* list);

/// The slots that hold a list's items.
std::vector<NodePtr*> listSlots(NodePtr& list);

/// What remains of a list after `count` items; null when it ends first.
const FLParseNode* listNode(const FLParseNode* list, std::size_t count);

/// The statements of a sequence in order, however it is nested. Any other node is its own only statement.
std::vector<const FLParseNode*> statementsOf(const FLParseNode& sequence);

/// The slot of the statement that gives a sequence its value; `slot` itself when it holds no sequence.
NodePtr& lastStatement(NodePtr& slot);

} // namespace zentyr
