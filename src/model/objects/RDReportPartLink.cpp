/*
 * Keeps the texts of a report object's link to a report part, and beside each text that reads as a
 * formula, a compiled formula tied to the owning object. The texts are the lasting state: they
 * alone are copied and written to records, while formulas are derived from them and can be dropped
 * and made again. Setting a text tries to build its formula at once; after a change of owner or a
 * read from a record, the formulas stay absent until recheck or the next setText.
 */
#include "model/objects/RDReportPartLink.h"

#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/RDReportObject.h"
#include "support/options/FormulaWorkshopOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

FormulaSyntax otherSyntax(FormulaSyntax syntax)
{
    return syntax == FormulaSyntax::dedudOvovoz ? FormulaSyntax::zentyrScript : FormulaSyntax::dedudOvovoz;
}

FormulaSyntax defaultFormulaSyntax()
{
    return getFormulaWorkshopOptions().formulaLanguageSyntax ? FormulaSyntax::dedudOvovoz : FormulaSyntax::zentyrScript;
}

// Leaves the text and syntax in the formula whatever the result, so after a success the formula
// already holds the syntax that worked.
bool compilesAs(RDFormulaFieldDefinition& formula, const std::wstring& text, FormulaSyntax syntax)
{
    formula.setText(text, syntax);
    return succeeded(formula.compile());
}

} // namespace

RDReportPartLink::RDReportPartLink(const RDReportPartLink& other, RDReportObject* owner) : m_owner(owner)
{
    for (const Item item : items)
        setText(item, other.getText(item));
}

void RDReportPartLink::setOwner(RDReportObject* owner)
{
    // The old formulas were created for the previous owner and its field, so a different owner
    // drops them; the same owner keeps them.
    if (std::exchange(m_owner, owner) == owner)
        return;
    for (Entry& entry : m_entries)
        entry.formula.reset();
}

bool RDReportPartLink::isFormulaText(std::wstring_view text)
{
    // Only the first character decides: "{Orders.Id}" counts as a formula, "Text1" as plain text.
    constexpr std::wstring_view formulaOpenings = L"{'\"@!#?%";
    return !text.empty() && formulaOpenings.find(text.front()) != std::wstring_view::npos;
}

void RDReportPartLink::setText(Item item, std::wstring text)
{
    Entry& changed = m_entries[static_cast<std::size_t>(item)];
    if (changed.text != text)
        changed.formula.reset();
    changed.text = std::move(text);
    updateFormula(changed);
}

RDFormulaFieldDefinition* RDReportPartLink::getFormula(Item item) const
{
    return entry(item).formula.get();
}

bool RDReportPartLink::isEmpty() const
{
    return std::ranges::all_of(m_entries, [](const Entry& entry) { return entry.text.empty(); });
}

bool RDReportPartLink::isComplete(HyperlinkType type) const
{
    // With reportObjectAbsolute, an object name without a report URI is incomplete; with a type
    // that needs no URI, the name alone is enough.
    const bool needsUri = type == HyperlinkType::reportObjectAbsolute || type == HyperlinkType::reportObjectRelative;
    return !getObjectName().empty() && !(needsUri && getReportUri().empty());
}

void RDReportPartLink::recheck()
{
    for (Entry& entry : m_entries)
        updateFormula(entry);
}

void RDReportPartLink::updateFormula(Entry& entry)
{
    const RDReportDefinition* report = m_owner ? m_owner->getReportDefinition() : nullptr;
    if (!report || !isFormulaText(entry.text) || (entry.formula && entry.formula->isCompiled()))
        return;
    // Nothing compiles until the change ends, and a text that failed then would fail the whole report. The report
    // rechecks its links afterwards.
    if (report->isInStructureChange())
        return;

    if (!entry.formula) {
        entry.formula.set(&createFormattingFormula(*report->getFieldManager(), {}, FormulaResultKind::string,
                                                   FormatPropertyId::hyperlinkText, m_owner,
                                                   m_owner->getFieldDefinition()));
    }
    const FormulaSyntax syntax = defaultFormulaSyntax();
    // The other syntax is tried only when the default one fails. If both fail, the text stays
    // without a formula, and a later recheck tries again.
    if (!compilesAs(*entry.formula, entry.text, syntax) && !compilesAs(*entry.formula, entry.text, otherSyntax(syntax)))
        entry.formula.reset();
}

void RDReportPartLink::collectFieldReferences(FieldCollector& collector) const
{
    for (const Entry& entry : m_entries)
        collector.add(entry.formula.get());
}

Status RDReportPartLink::writeRecords(CSRecordStream& stream, const RDReportPartLink* link, HyperlinkType type)
{
    // An absent or incomplete link still writes its record, only empty, because readRecords always
    // opens one.
    if (!link || !link->isComplete(type))
        return stream.writeRecord(ObjectFileRecord::reportPartLink);
    return stream.writeRecord(ObjectFileRecord::reportPartLink, link->getReportUri(), link->getObjectName(),
                              link->getDataContext());
}

Status RDReportPartLink::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(ObjectFileRecord::reportPartLink));

    // A damaged link costs only the link.
    std::array<std::wstring, items.size()> texts;
    if (stream.moreInRecord() && succeeded(stream.read(texts))) {
        // Texts are matched to entries by position, so the order of the items must stay that in
        // which writeRecords passes them.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            m_entries[i].formula.reset();
            m_entries[i].text = std::move(texts[i]);
        }
    }
    return stream.closeRecord();
}

} // namespace zentyr
