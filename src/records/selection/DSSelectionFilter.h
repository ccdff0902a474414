// The part of a record selection that the record engine can reason about: a tree of ANDs and ORs over conditions on
// single fields. It goes to the database server, picks the batches of saved records that are worth reading, and decides
// whether the server can group. It never selects fewer records than its formula. A plain value.
#pragma once

#include "records/selection/FieldCondition.h"

#include <optional>
#include <vector>

namespace zentyr {

struct RecognizerNode;

struct DSFilterNode
{
    enum class Kind {
        allOf = 1,
        anyOf = 2,
        condition = 3,
        assumedTrue = 5,      ///< Not understood, and left for the formula to judge.
        opaque = 6,           ///< Not understood, and kept as such.
        indexedCondition = 7, ///< A condition that a bursting index covers.
        alwaysTrue = 8,
        alwaysFalse = 9,
    };

    bool isJunction() const { return kind == Kind::allOf || kind == Kind::anyOf; }
    bool isCondition() const { return kind == Kind::condition || kind == Kind::indexedCondition; }

    Kind kind = Kind::assumedTrue;
    std::vector<DSFilterNode> children;
    FieldCondition condition;
};

enum class UnrecognisedConditions { drop, keepOpaque };

/// What a server can be asked to select by.
struct ServerSelectionCapabilities
{
    bool orSelections = true;
    bool nullTests = true;
};

class DSSelectionFilter
{
public:
    explicit DSSelectionFilter(UnrecognisedConditions unrecognised = UnrecognisedConditions::drop)
        : m_unrecognised(unrecognised)
    {}

    UnrecognisedConditions unrecognisedConditions() const { return m_unrecognised; }

    /// An empty filter selects every record.
    bool isEmpty() const { return !m_root; }
    bool isFalse() const { return m_root && m_root->kind == DSFilterNode::Kind::alwaysFalse; }
    const DSFilterNode* root() const { return m_root ? &*m_root : nullptr; }
    DSFilterNode* root() { return m_root ? &*m_root : nullptr; }
    std::optional<DSFilterNode> takeRoot() { return std::exchange(m_root, std::nullopt); }
    void clear() { m_root.reset(); }

    /// Replaces the tree. Gives whether it says all that the formula does.
    bool buildFromFormula(const RecognizerNode& formula);

    /// These two leave the tree unsimplified.
    void andNode(DSFilterNode node);
    void addCondition(FieldCondition condition);

    /// Takes out constants, what is assumed true, and junctions of one.
    void simplify();

    /// Appends those that the list lacks.
    void collectConditionFields(std::vector<RDFieldDefinition*>& fields) const;

    // Each gives whether it removed anything. The filter then selects more than before.
    bool dropOrSelections();
    bool dropNullConditions();
    /// Leaves only ANDs, ORs and conditions that the query engine can take, unless the whole filter is false or empty.
    bool adaptToQueryEngine(ServerSelectionCapabilities server);

private:
    DSFilterNode convert(const RecognizerNode& source, bool& isExact) const;
    bool dropWhere(bool (*isUnwanted)(const DSFilterNode&));

    std::optional<DSFilterNode> m_root;
    UnrecognisedConditions m_unrecognised;
};

} // namespace zentyr
