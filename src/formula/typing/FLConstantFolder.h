// Replaces what is fixed at compile time by literals, so that less code runs for each record.
//
// The folder has no evaluator of its own: it encodes a constant subtree, has the host's evaluator run it, and makes a
// literal of the value. A second pass then removes the control flow that literal conditions have decided.
#pragma once

#include "formula/FormulaSource.h"
#include "formula/syntax/FLParseNode.h"
#include "support/Status.h"

namespace zentyr {

class FLFormulaInterface;

class FLConstantFolder
{
public:
    struct Options
    {
        bool keepParameters = false;
        /// Also fold what is fixed for one run of the report: the print date and time, and custom functions.
        bool foldRunConstants = true;
    };

    FLConstantFolder(FLFormulaInterface& host, const FormulaSource& source, Options options)
        : m_host(host), m_source(source), m_options(options)
    {}

    /// The tree must have been type-checked. An error in a constant subtree, such as 1 / 0, is an error of the fold.
    Status fold(NodePtr& root);

private:
    enum class Fields : bool { kept, folded };

    Status foldValues(NodePtr& root, Fields fields);
    bool canFold(const FLParseNode& node, Fields fields) const;
    bool isFoldableFunction(FunctionId function) const;
    bool isFoldableField(RDFieldDefinition& field) const;
    Status evaluate(NodePtr& slot, Fields fields);

    Status simplify(NodePtr& slot);
    Status simplifySelect(NodePtr& slot);

    FLFormulaInterface& m_host;
    const FormulaSource& m_source;
    Options m_options;
};

} // namespace zentyr
