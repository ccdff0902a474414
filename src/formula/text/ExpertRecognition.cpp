#include "formula/text/ExpertRecognition.h"

#include "formula/typing/FLConstantFolder.h"

#include <optional>
#include <utility>

namespace zentyr {
namespace {

/// What gives the formula its value, when there is nothing else in it.
const FLParseNode* soleExpression(const FormulaSource& source, const FLParseNode& root)
{
    if (!source.isDedudOvovoz())
        return &root;
    const bool assignsResult = root.kind == NodeKind::sequence && root.first->kind == NodeKind::assignment &&
                               root.first->first->name == formulaResultName;
    return assignsResult ? root.first->second.get() : nullptr;
}

std::optional<FormulaExpertArgument> makeArgumentFromNode(const FLParseNode& node)
{
    if (isConstantValue(&node))
        return FormulaExpertArgument(FormulaExpertValue(constantValue(node)));
    const FLParseNode* converted = &node;
    while (isConversion(converted->kind))
        converted = converted->first.get();
    if (converted->kind == NodeKind::field)
        return FormulaExpertArgument(*converted->field);
    return std::nullopt;
}

} // namespace

std::unique_ptr<FormulaExpertCall> recogniseExpertFormula(FLFormulaInterface& host, const FormulaSource& source,
                                                          const FLParseNode& root)
{
    const FLParseNode* call = soleExpression(source, root);
    if (!call || call->kind != NodeKind::call || call->first->function != FunctionId::customFunction)
        return nullptr;

    // The expert writes its arguments back, so none may be replaced by the value that it has in this run.
    FormulaSource timeless = source;
    timeless.foldsRunValues = false;
    FLConstantFolder folder(host, timeless, {.keepParameters = true, .foldRunConstants = false});

    FormulaExpertArgumentList arguments;
    for (const FLParseNode* item : listItems(call->second.get())) {
        NodePtr argument = clone(*item);
        if (failed(folder.fold(argument)) || !arguments.emplace_back(makeArgumentFromNode(*argument)))
            return nullptr;
    }
    return std::make_unique<FormulaExpertCall>(*call->first->field, std::move(arguments));
}

} // namespace zentyr
