#include "formula/text/FLCustomFunctionExtractor.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/FLCompileDriver.h"
#include "formula/FLFormulaInterface.h"
#include "formula/syntax/NameTable.h"
#include "formula/syntax/Parsing.h"
#include "formula/syntax/TreeWalk.h"
#include "formula/text/FormulaWriting.h"
#include "formula/text/TextSplicer.h"
#include "formula/typing/FieldReferences.h"
#include "formula/variables/FLFormulaVariable.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

struct TypeWords
{
    FormulaType type;
    std::wstring_view zentyrScript;
    std::wstring_view dedudOvovoz;
};

constexpr TypeWords typeWords[] = {
    {FormulaType::number, L"numberVar", L"Number"},    {FormulaType::currency, L"currencyVar", L"Currency"},
    {FormulaType::boolean, L"booleanVar", L"Boolean"}, {FormulaType::date, L"dateVar", L"Date"},
    {FormulaType::time, L"timeVar", L"Time"},          {FormulaType::dateTime, L"dateTimeVar", L"DateTime"},
    {FormulaType::string, L"stringVar", L"String"},
};

std::wstring declarationOf(const FLExtractedArgument& argument, FormulaSyntax syntax)
{
    const FormulaType type = argument.field ? typeOfField(*argument.field) : FormulaType::none;
    const auto words = std::ranges::find(typeWords, baseType(type), &TypeWords::type);
    if (words == std::end(typeWords))
        return argument.name;
    if (syntax == FormulaSyntax::dedudOvovoz) {
        return argument.name + (isArrayType(type) ? L" () " : L"") + L" As " + std::wstring(words->dedudOvovoz) +
               (isRangeType(type) ? L" Range" : L"");
    }
    return std::wstring(words->zentyrScript) + (isRangeType(type) ? L" range" : L"") +
           (isArrayType(type) ? L" array " : L" ") + argument.name;
}

} // namespace

FLCustomFunctionExtractor::FLCustomFunctionExtractor(FLFormulaInterface& host, RDFormulaFieldDefinitionBase* formula)
    : m_host(host), m_formula(formula)
{}

RDFormulaFieldDefinitionBase* FLCustomFunctionExtractor::formula() const
{
    return objectCast<RDFormulaFieldDefinitionBase>(m_formula.get());
}

FormulaSyntax FLCustomFunctionExtractor::syntax() const
{
    return formula() ? formula()->getSyntax() : FormulaSyntax::zentyrScript;
}

Status FLCustomFunctionExtractor::analyse()
{
    m_tree.reset();
    m_arguments.clear();
    m_forbiddenFunctions.clear();
    if (!formula() || !formula()->canBeEvaluated())
        return reportError(CustomFunctionError::notCompiled);
    if (!formula()->getCode())
        return reportError(CustomFunctionError::noCode);

    m_text = formula()->getText();
    RETURN_IF_ERROR(parseFormula(m_host, sourceOf(*formula()), m_tree));
    findForbiddenFunctions();
    RETURN_IF_ERROR(checkObstacles());
    for (const FieldRef<>& field : formula()->referencedFields()) {
        if (field.get() && !field->isCustomFunctionField())
            m_arguments.push_back({FieldUse(field.get()), L"v" + std::to_wstring(m_arguments.size() + 1)});
    }
    return Status::ok;
}

/// The summary of a field is no obstacle: it is a field itself, and becomes an argument.
void FLCustomFunctionExtractor::findForbiddenFunctions()
{
    walkPreOrder(m_tree, [&](NodePtr& node) {
        if (node->kind == NodeKind::call && isSummaryFunction(node->first->function) &&
            failed(m_host.compileDriver().convertSummaryCall(*formula(), node)))
            clearCurrentError();
        const auto isThisOne = [&](const std::wstring& name) { return isSameName(name, node->name); };
        if (node->kind == NodeKind::functionName && !isAllowedInCustomFunction(node->function) &&
            std::ranges::none_of(m_forbiddenFunctions, isThisOne))
            m_forbiddenFunctions.push_back(node->name);
        return Walk::descend;
    });
}

Status FLCustomFunctionExtractor::checkObstacles() const
{
    Status status = Status::ok;
    if (formula()->usesGlobalVariables())
        status = reportError(CustomFunctionError::globalVariables, status);
    if (formula()->usesSharedVariables())
        status = reportError(CustomFunctionError::sharedVariables, status);
    if (!m_forbiddenFunctions.empty())
        status = reportError(CustomFunctionError::forbiddenFunctions, status);
    return status;
}

Status FLCustomFunctionExtractor::checkNotAVariable(const std::wstring& name) const
{
    const auto hasName = [&](const FLFormulaVariable* variable) { return isSameName(variable->name(), name); };
    if (formula() && std::ranges::any_of(formula()->variables(), hasName))
        return reportError(CustomFunctionError::variableName, name);
    return Status::ok;
}

Status FLCustomFunctionExtractor::checkFunctionName() const
{
    RETURN_IF_ERROR(m_host.validateCustomFunctionName(m_functionName));
    return checkNotAVariable(m_functionName);
}

Status FLCustomFunctionExtractor::checkArgumentName(std::size_t index) const
{
    if (index >= m_arguments.size())
        return reportError(Status::notSupported);
    const std::wstring& name = m_arguments[index].name;
    if (name.empty())
        return reportError(CustomFunctionError::emptyArgumentName);
    // In DedudOvovoz the function's name is a variable, and names of variables ignore case.
    if (syntax() == FormulaSyntax::dedudOvovoz ? isSameName(name, m_functionName) : name == m_functionName)
        return reportError(CustomFunctionError::argumentNamedAsFunction);
    if (!isValidFormulaName(name))
        return reportError(CustomFunctionError::badArgumentName);
    if (isReservedWord(name))
        return reportError(CustomFunctionError::reservedName, name);
    return checkNotAVariable(name);
}

Status FLCustomFunctionExtractor::findRepeatedArgument(std::size_t& index) const
{
    for (index = 1; index < m_arguments.size(); ++index) {
        const std::wstring& name = m_arguments[index].name;
        if (std::ranges::any_of(std::span(m_arguments).first(index),
                                [&](const FLExtractedArgument& earlier) { return isSameName(earlier.name, name); }))
            return reportError(CustomFunctionError::repeatedArgument, name);
    }
    return Status::ok;
}

std::wstring FLCustomFunctionExtractor::makeCallText() const
{
    std::vector<std::wstring> fields;
    for (const FLExtractedArgument& argument : m_arguments)
        fields.push_back(argument.field ? argument.field->getFormulaForm() : std::wstring());
    return makeCallFormula(m_functionName, fields, syntax());
}

std::wstring FLCustomFunctionExtractor::makeFunctionText()
{
    std::vector<std::wstring> parameters;
    for (const FLExtractedArgument& argument : m_arguments)
        parameters.push_back(declarationOf(argument, syntax()));
    const std::wstring rest = L" (" + joinWithCommas(parameters) + L")\r\n" + makeBody();
    if (syntax() == FormulaSyntax::dedudOvovoz)
        return L"Function " + m_functionName + rest + L"\r\nEnd Function\r\n";
    return L"Function " + rest;
}

std::wstring FLCustomFunctionExtractor::makeBody()
{
    TextSplicer body(m_text);
    const bool hasResultVariable = syntax() == FormulaSyntax::dedudOvovoz;
    forEachNode(m_tree, [&](const FLParseNode& node) {
        if (hasResultVariable && node.kind == NodeKind::variable && node.name == formulaResultName)
            body.replaceSpan(node.span, m_functionName);
        if (node.kind != NodeKind::field)
            return;
        const auto argument = std::ranges::find(m_arguments, node.field, &FLExtractedArgument::field);
        if (argument != m_arguments.end())
            body.replaceSpan(node.span, argument->name);
    });
    return body.newText();
}

} // namespace zentyr
