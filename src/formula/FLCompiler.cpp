/*
 * Takes one formula from its text to a CompiledFormula that lives in the compile context. After
 * parsing, compileTree passes one tree through the stages in a fixed order, and each stage relies
 * on what the earlier ones left in it. The first failure ends the compile, with its error kept in
 * the context. The traits are adjusted for the formula's kind only after all stages have
 * succeeded.
 */
#include "formula/FLCompiler.h"

#include "formula/FormulaMessages.h"
#include "formula/runtime/FLEncoder.h"
#include "formula/syntax/Parsing.h"
#include "formula/text/ExpertRecognition.h"
#include "formula/typing/DependencyWalk.h"
#include "formula/typing/FLConstantFolder.h"
#include "formula/typing/FLStringSizeAnalysis.h"
#include "formula/typing/FLTypeChecker.h"

#include <algorithm>

namespace zentyr {

Status FLCompiler::compile()
{
    NodePtr tree;
    // A text without statements gives a null tree. That is a success with null code and the
    // default string result.
    RETURN_IF_ERROR(parseFormula(m_context.host(), m_context.source(), tree));
    if (tree && !compileTree(tree))
        return m_context.firstError();
    applyKindToTraits();
    return Status::ok;
}

bool FLCompiler::compileTree(NodePtr& tree)
{
    FLFormulaInterface& host = m_context.host();
    const FormulaSource& source = m_context.source();
    // Dependencies are collected before folding rewrites the tree, so the lists follow what the
    // text names.
    if (!FLTypeChecker(m_context).checkFormulaResult(tree) || !collectDependencies(m_context, tree))
        return false;
    // Recognition also needs the tree as written, hence before folding. Custom functions get no
    // expert call.
    if (!source.isCustomFunction())
        result().expertCall = recogniseExpertFormula(host, source, *tree);

    // Encoding works on the folded tree. The signature comes last because it may move the tree
    // away, after which nothing is left to encode.
    return m_context.adopt(FLConstantFolder(host, source, {.keepParameters = source.keepsParameters}).fold(tree)) &&
           m_context.adopt(FLEncoder(source.formula, source.syntax).encode(tree.get(), result().code)) &&
           (source.isCustomFunction() ? buildCustomFunctionSignature(tree) : sizeResult(tree));
}

bool FLCompiler::sizeResult(NodePtr& tree)
{
    if (result().resultType != ValueType::string)
        return true;
    if (!analyseStringSizes(m_context, tree))
        return false;
    // The limit is applied while the size is still unsigned. A size of 3,000,000,000 cast first
    // would turn negative and slip under the limit.
    result().resultSize = static_cast<std::int32_t>(std::min<std::uint32_t>(tree->maxSize, maxStringBytes));
    return true;
}

bool FLCompiler::buildCustomFunctionSignature(NodePtr& tree)
{
    auto signature = std::make_unique<FLCustomFunctionSignature>();
    // The function node is either the root or the root's first child.
    const FLParseNode& function = tree->kind == NodeKind::function ? *tree : *tree->first;
    for (const FLParseNode* parameter : listItems(function.first.get())) {
        if (parameter->kind != NodeKind::optionalParameter) {
            signature->arguments.push_back({parameter->name, parameter->valueType});
            continue;
        }
        // An optional parameter wraps two nodes: the parameter itself in `first` and its default
        // value in `second`. The default must be constant because the signature stores its value,
        // not an expression.
        const FLParseNode& defaultValue = *parameter->second;
        if (!isConstantValue(&defaultValue))
            return m_context.recordError(CompileError::constantRequired, defaultValue);
        signature->arguments.push_back(
            {parameter->first->name, parameter->first->valueType, constantValue(defaultValue)});
    }

    signature->resultType = tree->valueType;
    // After this move the caller's tree is null, so the result type is read first.
    if (tree->valueType == FormulaType::string || tree->valueType == FormulaType::stringArray)
        signature->resultNode = std::move(tree);
    result().signature = std::move(signature);
    return true;
}

/// A group's name is never known before the records are read, and an alert is only looked at while printing.
void FLCompiler::applyKindToTraits()
{
    // The flags are only ever added to, so what earlier stages found stays. A group name that
    // already needs printing records does not get the reading flag as well.
    FormulaTraits& traits = m_context.traits();
    const FormulaKind kind = m_context.source().kind;
    traits.needsReadingRecords |= kind == FormulaKind::groupName && !traits.needsPrintingRecords;
    traits.needsPrintingRecords |= isAlertFormula(kind);
}

} // namespace zentyr
