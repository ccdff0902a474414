/*
 * Turns highlighting rules into one if/else formula per format property and keeps each formula
 * field in use together with its property. generate only appends, so a caller that generates anew
 * calls clear first. The other methods work on the entries it left, and share gives a run-time
 * copy its own uses of the same fields.
 */
#include "formats/object/HighlightingFormulas.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"

namespace zentyr {

namespace {

RDFormulaFieldDefinition* asFormula(const FieldUse& use)
{
    return static_cast<RDFormulaFieldDefinition*>(use.get());
}

} // namespace

Status HighlightingFormulas::generate(const HighlightingSource& source, FormatPropertyId property,
                                      FormulaResultKind resultKind, const ValueText& valueText)
{
    std::wstring text;
    // Two rules with values give "if c1 then V1 else", "if c2 then V2 else" and
    // "DefaultAttribute;", so order is priority. A rule without a value adds no branch.
    for (const HighlightingRule& rule : source.rules) {
        if (const std::wstring value = valueText(rule); !value.empty())
            text += L"if " + rule.condition + L" then " + value + L" else\n";
    }
    if (text.empty())
        return Status::ok;

    RDFormulaFieldDefinition& formula = createFormattingFormula(source.fields, text + L"DefaultAttribute;", resultKind,
                                                                property, source.owner, source.shownField);
    source.fields.markAsGenerated(formula);
    // Only a formula that is in use keeps its code.
    m_entries.push_back({property, FieldUse(&formula)});
    // The entry stays when this fails; getCompiled passes over it while it has no code.
    return formula.compile();
}

void HighlightingFormulas::share(const HighlightingFormulas& other)
{
    if (&other == this)
        return;
    std::vector<Entry> entries;
    for (const Entry& entry : other.m_entries)
        entries.push_back({entry.property, FieldUse(entry.formula.get())});
    m_entries = std::move(entries);
}

RDFormulaFieldDefinition* HighlightingFormulas::getCompiled(FormatPropertyId property) const
{
    const auto entry = std::ranges::find(m_entries, property, &Entry::property);
    RDFormulaFieldDefinition* formula = entry != m_entries.end() ? asFormula(entry->formula) : nullptr;
    return formula && formula->getCode() ? formula : nullptr;
}

Status HighlightingFormulas::recompile() const
{
    // A failure does not stop the loop, and a later one replaces it.
    Status lastFailure = Status::ok;
    for (const Entry& entry : m_entries) {
        RDFormulaFieldDefinition* formula = asFormula(entry.formula);
        if (const Status status = formula && !formula->isCompiled() ? formula->compile() : Status::ok; failed(status))
            lastFailure = status;
    }
    return lastFailure;
}

void HighlightingFormulas::collectFields(FieldCollector& collector) const
{
    for (const Entry& entry : m_entries)
        collector.add(entry.formula.get());
}

std::wstring highlightingColourText(COLORREF colour)
{
    // Empty text makes generate skip the rule for this colour.
    return isDefaultColour(colour) ? std::wstring() : colourConditionValueText(colour);
}

} // namespace zentyr
