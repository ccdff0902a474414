#include "formula/text/FLFormulaRenamer.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "formula/syntax/Parsing.h"
#include "formula/syntax/TreeWalk.h"
#include "formula/text/FormulaWriting.h"
#include "formula/text/TextSplicer.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <utility>

namespace zentyr {

FLFormulaRenamer::FLFormulaRenamer(FLFormulaInterface& host, std::wstring oldName, std::wstring replacement)
    : m_host(host), m_oldName(std::move(oldName)), m_replacement(std::move(replacement))
{}

void FLFormulaRenamer::addFormula(RDFormulaFieldDefinitionBase& formula)
{
    // Some kinds of formula remove themselves at their last use, and this use is not one that the report made.
    if (!formula.isUsed())
        m_holds.emplace_back(&formula);
    m_formulas.emplace_back(&formula);
    if (!formula.canBeEvaluated())
        ignoreStatus(formula.compile()); // One that fails is passed over.
}

/// A new text takes the code from a formula and from those that use it, so all are read before any is changed.
void FLFormulaRenamer::renameAll()
{
    std::vector<std::pair<FieldUse, std::wstring>> changes;
    for (const FieldUse& use : m_formulas) {
        auto* formula = objectCast<RDFormulaFieldDefinitionBase>(use.get());
        if (auto text = formula ? renamedText(*formula) : std::nullopt)
            changes.emplace_back(use, std::move(*text));
    }
    for (auto& [use, text] : changes) {
        if (auto* formula = objectCast<RDFormulaFieldDefinitionBase>(use.get()))
            formula->setText(std::move(text), formula->getSyntax());
    }
}

std::optional<std::wstring> FLFormulaRenamer::renamedText(RDFormulaFieldDefinitionBase& formula) const
{
    if (!formula.canBeEvaluated() || !concerns(formula))
        return std::nullopt;
    const FormulaSource source = sourceOf(formula);
    NodePtr tree;
    if (failed(parseFormula(m_host, source, tree)))
        return std::nullopt;

    TextSplicer splicer(source.text);
    forEachNode(tree, [&](const FLParseNode& node) {
        if (const std::optional<SourceSpan> span = findName(formula, node))
            splicer.replaceSpan(*span, m_replacement);
    });
    return splicer.newText();
}

std::optional<SourceSpan> FLFormulaRenamer::findQuotedName(const FLParseNode& node, FunctionId first,
                                                           FunctionId last) const
{
    const bool matches = node.kind == NodeKind::call && isBetween(node.first->function, first, last) &&
                         isKind(node.second, NodeKind::string) && equalsNoCase(node.second->value.text(), m_oldName);
    return matches ? std::optional(node.second->span) : std::nullopt;
}

FLCustomFunctionRenamer::FLCustomFunctionRenamer(FLFormulaInterface& host, RDFormulaFieldDefinitionBase& function,
                                                 std::wstring newName)
    : FLFormulaRenamer(host, function.getStoredName(), std::move(newName)), m_function(&function)
{}

bool FLCustomFunctionRenamer::concerns(const RDFormulaFieldDefinitionBase& formula) const
{
    if (&formula == m_function.get())
        return formula.getSyntax() == FormulaSyntax::dedudOvovoz;
    return m_function && formula.refersTo(*m_function);
}

std::optional<SourceSpan> FLCustomFunctionRenamer::findName(const RDFormulaFieldDefinitionBase& formula,
                                                            const FLParseNode& node) const
{
    if (&formula != m_function.get()) {
        const bool isCall = node.kind == NodeKind::functionName && node.field.get() == m_function.get();
        return isCall ? std::optional(node.span) : std::nullopt;
    }
    if (node.kind == NodeKind::variable && node.name == oldName())
        return node.span;
    if (node.kind != NodeKind::function)
        return std::nullopt;

    const std::size_t afterKeyword = node.span.start + std::wstring_view(L"Function").size();
    const std::size_t offset = findNoCase(mid(formula.getText(), afterKeyword), oldName());
    if (offset == std::wstring_view::npos)
        return std::nullopt;
    const auto start = static_cast<std::uint32_t>(afterKeyword + offset);
    return SourceSpan{start, start + static_cast<std::uint32_t>(oldName().size())};
}

FLAlertRenamer::FLAlertRenamer(FLFormulaInterface& host, const RDReportAlert& alert, std::wstring oldName,
                               std::wstring newName)
    : FLFormulaRenamer(host, std::move(oldName), toStringLiteral(std::move(newName))), m_alert(alert)
{}

bool FLAlertRenamer::concerns(const RDFormulaFieldDefinitionBase& formula) const
{
    const auto* field = objectCast<RDFormulaFieldDefinition>(&formula);
    return field && std::ranges::count(field->referencedAlerts(), &m_alert) > 0;
}

std::optional<SourceSpan> FLAlertRenamer::findName(const RDFormulaFieldDefinitionBase&, const FLParseNode& node) const
{
    return findQuotedName(node, FunctionId::isAlertEnabled, FunctionId::alertMessage);
}

FLGridValueRenamer::FLGridValueRenamer(FLFormulaInterface& host, std::wstring oldName, std::wstring newName)
    : FLFormulaRenamer(host, std::move(oldName), toStringLiteral(std::move(newName)))
{}

bool FLGridValueRenamer::concerns(const RDFormulaFieldDefinitionBase& formula) const
{
    return formula.isFormulaField();
}

std::optional<SourceSpan> FLGridValueRenamer::findName(const RDFormulaFieldDefinitionBase&,
                                                       const FLParseNode& node) const
{
    return findQuotedName(node, FunctionId::gridRowColumnValue, FunctionId::gridRowColumnValue);
}

} // namespace zentyr
