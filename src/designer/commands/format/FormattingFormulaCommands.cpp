/*
 * Swaps one formatting formula of an object, a section or an area for another, or for none, and
 * back again on undo. A constructor notes where the owner stands and has keep write the new and
 * the old formula as archive forms. Execute and undo both run put, with the two states exchanged.
 * put reads the incoming form, then reaches the owner through currentFormula, attachFormula and
 * applyFormula, for which the derived classes look the owner up anew on each run.
 */
#include "designer/commands/format/FormattingFormulaCommands.h"

#include "designer/DesignerMessages.h"
#include "document/RDReportDocument.h"
#include "fields/FieldRef.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

// Only consulted for a section that is alone in its area: there newPageAfter goes to the area,
// while in an area of two sections it stays with the section given.
bool isAreaFormattingProperty(FormatPropertyId property)
{
    switch (property) {
    case FormatPropertyId::newPageBefore:
    case FormatPropertyId::newPageAfter:
    case FormatPropertyId::resetPageNAfter:
    case FormatPropertyId::printAtBottomOfPage: return true;
    default: return false;
    }
}

// RDFormattingFormulaCommand

RDFormattingFormulaCommand::RDFormattingFormulaCommand(RDReportDocument& document, FormatPropertyId formulaId)
    : ReportCommand(document, DesignerText::editFormula), m_formulaId(formulaId)
{}

// A null formula is written too, as "no formula", so adding and removing take the same path as
// replacing. The pointers are used only during this call, and the formulas given need not outlive
// it.
void RDFormattingFormulaCommand::keep(const RDFormulaFieldDefinition* newFormula,
                                      const RDFormulaFieldDefinition* oldFormula)
{
    // A form that cannot be written leaves its snapshot empty, and the run that needs it fails.
    ignoreStatus(m_after.form.write(
        [&](CSArchive& archive) { return RDFieldDefinition::writeOptionalField(archive, newFormula); }));
    ignoreStatus(m_before.form.write(
        [&](CSArchive& archive) { return RDFieldDefinition::writeOptionalField(archive, oldFormula); }));
}

// With the old formula at place 2 of five, the first execute notes 2 in m_before and leaves the
// new formula last, since m_after has no place yet. Undo notes the new formula's place in m_after
// and moves the old one back to 2; a redo then uses the place noted for the new one.
Status RDFormattingFormulaCommand::put(State& incoming, State& outgoing)
{
    // The slot holds a use of the formula that it reads, and gives it back once the owner holds its own.
    FieldRef<> slot;
    RDFieldManager& fields = *getReport().getFieldManager();
    // Reading comes before any change to the owner, so a form that fails to read ends the run with
    // the owner's formula still in place.
    RETURN_IF_ERROR(incoming.form.read(
        [&](CSArchive& archive) { return RDFieldDefinition::readOptionalField(archive, slot, fields); }));
    // Null when the state stands for no formula; applyFormula then clears the property.
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(slot.get());
    // The place must be asked before applyFormula, which takes this formula out of its owner.
    if (const RDFormulaFieldDefinition* current = currentFormula())
        outgoing.indexInKind = fields.getFieldIndexInKind(*current);
    attachFormula(formula);
    applyFormula(formula);
    // The formula read comes last among the formulas; it goes back to the place where its state's formula stood.
    if (formula && incoming.indexInKind)
        fields.moveFieldInKind(*formula, *incoming.indexInKind);
    return Status::ok;
}

// RDObjectFormattingFormulaCommand

RDObjectFormattingFormulaCommand::RDObjectFormattingFormulaCommand(RDReportDocument& document,
                                                                   const RDFormulaFieldDefinition* newFormula,
                                                                   FormatPropertyId formulaId,
                                                                   const RDReportObject& object)
    : RDFormattingFormulaCommand(document, formulaId)
{
    makeObjectLocator(object, m_locator);
    // The old formula is captured here, not at execute: undo brings back what the object held when
    // the command was made.
    keep(newFormula, object.getConditionFormula(formulaId));
}

void RDObjectFormattingFormulaCommand::applyFormula(RDFormulaFieldDefinition* formula)
{
    // When no object is found at the place, nothing is set, no view is told and the document is
    // not marked as modified.
    RDReportObject* object = findObjectByLocator(m_locator);
    if (!object)
        return;
    object->setConditionFormula(formula, getFormulaId());
    // updateViews gets the address of this local, so it has to live until that call returns.
    CSOwnedChangeData change(*object);
    getReportDocument().updateViews(ViewHint::objectContent, &change);
    getReportDocument().setModified();
}

// Null for a missing object as well as for a missing formula; in both cases put notes no place.
RDFormulaFieldDefinition* RDObjectFormattingFormulaCommand::currentFormula() const
{
    const RDReportObject* object = findObjectByLocator(m_locator);
    return object ? object->getConditionFormula(getFormulaId()) : nullptr;
}

void RDObjectFormattingFormulaCommand::attachFormula(RDFormulaFieldDefinition* formula)
{
    RDReportObject* object = findObjectByLocator(m_locator);
    // Removal passes null and has nothing to tie. The status is dropped, so applyFormula follows
    // whatever setFormulaOwner answers.
    if (object && formula)
        ignoreStatus(formula->setFormulaOwner(object));
}

// RDSectionFormattingFormulaCommand

RDSectionFormattingFormulaCommand::RDSectionFormattingFormulaCommand(RDReportDocument& document,
                                                                     const RDFormulaFieldDefinition* newFormula,
                                                                     FormatPropertyId formulaId,
                                                                     const RDSection& section)
    : RDFormattingFormulaCommand(document, formulaId)
{
    const RDArea* area = section.getArea();
    // The old formula must come from the same owner that applyFormula will write to, so the area
    // is asked here and not the section. The early return leaves m_sectionIndex at -1, which is
    // what sends the later calls to the area.
    if (area && area->getSectionCount() == 1 && isAreaFormattingProperty(formulaId)) {
        setArea(*area);
        keep(newFormula, area->getConditionFormula(formulaId));
        return;
    }
    // The index counts through the sections of the whole report, not within the area, and
    // getSectionAt takes it back.
    m_sectionIndex = static_cast<std::int16_t>(indexOfSection(&section));
    keep(newFormula, section.getConditionFormula(formulaId));
}

RDSectionFormattingFormulaCommand::RDSectionFormattingFormulaCommand(RDReportDocument& document,
                                                                     const RDFormulaFieldDefinition* newFormula,
                                                                     FormatPropertyId formulaId, const RDArea& area)
    : RDFormattingFormulaCommand(document, formulaId)
{
    setArea(area);
    keep(newFormula, area.getConditionFormula(formulaId));
}

// The pair is matched by identity, and the header flag picks one of its two areas: the footer of
// the third pair gives 2 and false. A pair that is not in the report gives -1, for which findArea
// returns null.
void RDSectionFormattingFormulaCommand::setArea(const RDArea& area)
{
    const auto& pairs = getReport().areaPairs();
    const auto found = std::ranges::find_if(pairs, [&](const auto& pair) { return pair.get() == area.getAreaPair(); });
    m_areaPairIndex = found == pairs.end() ? std::int16_t{-1} : static_cast<std::int16_t>(found - pairs.begin());
    m_areaHeader = area.isHeader();
}

RDArea* RDSectionFormattingFormulaCommand::findArea() const
{
    const auto& pairs = getReport().areaPairs();
    // Checked on each run, because the report may have fewer pairs than when the index was taken.
    // The test for a negative index precedes the cast to an unsigned type.
    if (m_areaPairIndex < 0 || static_cast<std::size_t>(m_areaPairIndex) >= pairs.size())
        return nullptr;
    return pairs[static_cast<std::size_t>(m_areaPairIndex)]->getArea(m_areaHeader);
}

RDFormulaFieldDefinition* RDSectionFormattingFormulaCommand::currentFormula() const
{
    // Must choose between section and area just as applyFormula does; otherwise put would note the
    // place of a formula that is not the one being replaced.
    if (m_sectionIndex >= 0) {
        const RDSection* section = getSectionAt(static_cast<std::size_t>(m_sectionIndex));
        return section ? section->getConditionFormula(getFormulaId()) : nullptr;
    }
    const RDArea* area = findArea();
    return area ? area->getConditionFormula(getFormulaId()) : nullptr;
}

void RDSectionFormattingFormulaCommand::applyFormula(RDFormulaFieldDefinition* formula)
{
    // A null formula clears the property here too. An index of 0 is the first section, so the test
    // is for zero or more.
    if (m_sectionIndex >= 0) {
        if (RDSection* section = getSectionAt(static_cast<std::size_t>(m_sectionIndex)))
            section->setConditionFormula(formula, getFormulaId());
    } else if (RDArea* area = findArea()) {
        area->setConditionFormula(formula, getFormulaId());
    }
    getReportDocument().updateViews(ViewHint::sections);
    getReportDocument().setModified();
}

} // namespace zentyr
