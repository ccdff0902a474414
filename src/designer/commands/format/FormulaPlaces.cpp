/*
 * Notes which places formatting formulas have among the formulas of the field manager, and moves
 * formulas back to such places later. Formulas carry no key here: the nth place belongs to the nth
 * formula listed, so noting and restoring must meet the same formulas in the same order.
 * FormulaPlaceRestore gathers moves through add and carries them out together in apply.
 * ReportFormulaPlaces does the same for a whole report, its keep and restore sharing the walk of
 * forEachFormat.
 */
#include "designer/commands/format/FormulaPlaces.h"

#include "fields/FieldCollector.h"
#include "fields/FieldKind.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formats/ConditionFormulas.h"
#include "formats/RDFormatOptionsBase.h"
#include "formats/field/RDFieldFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {
namespace {

std::vector<RDFieldDefinition*> formattingFormulasOf(const RDReportObject& object)
{
    FieldCollector collector;
    object.collectFieldReferences(collector);
    std::vector<RDFieldDefinition*> formulas;
    for (RDFieldDefinition* field : collector.fields()) {
        const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
        // An object may also refer to formulas of other kinds and to other fields; those are left
        // out, so their places are neither noted nor restored.
        if (formula && formula->getKind() == FormulaKind::formatting)
            formulas.push_back(field);
    }
    return formulas;
}

void addFormulasOf(const RDFormatOptionsBase& format, std::vector<RDFieldDefinition*>& formulas)
{
    if (const ConditionFormulas* conditions = format.getConditions())
        for (RDFormulaFieldDefinition* formula : conditions->formulas())
            formulas.push_back(formula);
}

/// A field format holds its formulas in its kinds, one format for each kind of value.
std::vector<RDFieldDefinition*> formulasOf(const RDFormatOptionsBase& format)
{
    // The format's own formulas come first, then those of each kind in ascending number. A change
    // to this order would pair noted places with the wrong formulas.
    std::vector<RDFieldDefinition*> formulas;
    addFormulasOf(format, formulas);
    if (const auto* fieldFormat = objectCast<RDFieldFormat>(&format))
        for (std::size_t kind = 0; kind < fieldFormatKindCount; ++kind)
            addFormulasOf(fieldFormat->kind(static_cast<FieldFormatKind>(kind)), formulas);
    return formulas;
}

std::vector<std::uint16_t> placesOf(const std::vector<RDFieldDefinition*>& formulas, RDFieldManager& fields)
{
    std::vector<std::uint16_t> places;
    places.reserve(formulas.size());
    // A formula without a place still gets an entry, noFieldIndex, to keep the lists in step: in
    // 4, noFieldIndex, 7 the third formula still gets 7.
    for (const RDFieldDefinition* formula : formulas)
        places.push_back(fields.getFieldIndexInKind(*formula));
    return places;
}

} // namespace

std::vector<std::uint16_t> formattingFormulaPlaces(const RDReportObject& object, RDFieldManager& fields)
{
    return placesOf(formattingFormulasOf(object), fields);
}

std::vector<std::uint16_t> formattingFormulaPlaces(const RDFormatOptionsBase& format, RDFieldManager& fields)
{
    return placesOf(formulasOf(format), fields);
}

void FormulaPlaceRestore::add(const RDReportObject& object, const std::vector<std::uint16_t>& places,
                              RDFieldManager& fields)
{
    add(formattingFormulasOf(object), places, fields);
}

void FormulaPlaceRestore::add(const RDFormatOptionsBase& format, const std::vector<std::uint16_t>& places,
                              RDFieldManager& fields)
{
    add(formulasOf(format), places, fields);
}

void FormulaPlaceRestore::add(const std::vector<RDFieldDefinition*>& formulas, const std::vector<std::uint16_t>& places,
                              RDFieldManager& fields)
{
    // The shorter list sets the end. A move needs both a noted place and a formula that the
    // manager holds now. Only pointers are kept, so the formulas must live until apply.
    for (std::size_t index = 0; index < formulas.size() && index < places.size(); ++index) {
        if (places[index] != noFieldIndex && fields.getFieldIndexInKind(*formulas[index]) != noFieldIndex)
            m_moves.emplace_back(places[index], formulas[index]);
    }
}

void FormulaPlaceRestore::apply(RDFieldManager& fields)
{
    // Lowest place first: with A and B last in x, y, A, B and bound for 0 and 1, moving A and then
    // B gives A, B, x, y. The other way round, A would push B on to 2.
    std::ranges::stable_sort(m_moves, {}, [](const auto& move) { return move.first; });
    for (const auto& [place, formula] : m_moves)
        fields.moveFieldInKind(*formula, place);
    // Emptied so that a later apply does not repeat these moves through old pointers.
    m_moves.clear();
}

// The visitor gets area options, section options and objects, so it must be generic. A missing
// area is not visited and takes up no position.
template <typename Visit>
void ReportFormulaPlaces::forEachFormat(const RDReportDefinition& report, Visit visit)
{
    for (const std::unique_ptr<RDAreaPair>& pair : report.areaPairs()) {
        for (const bool header : {true, false}) {
            if (const RDArea* area = pair->getArea(header))
                visit(area->getOptions());
        }
    }
    for (const RDSection* section : report.sectionOrder()) {
        visit(section->getSectionOptions());
        for (const std::unique_ptr<RDReportObject>& object : section->objects())
            visit(*object);
    }
}

void ReportFormulaPlaces::keep(const RDReportDefinition& report)
{
    RDFieldManager& fields = *report.getFieldManager();
    m_places.clear();
    // A format without formulas adds an empty list, so that positions in m_places match the walk.
    forEachFormat(report, [&](const auto& format) { m_places.push_back(formattingFormulaPlaces(format, fields)); });
}

void ReportFormulaPlaces::restore(const RDReportDefinition& report)
{
    RDFieldManager& fields = *report.getFieldManager();
    FormulaPlaceRestore restore;
    std::size_t index = 0;
    forEachFormat(report, [&](const auto& format) {
        // Formats are matched by position alone, so areas, sections and objects must stand in the
        // same order as at keep.
        if (index < m_places.size())
            restore.add(format, m_places[index], fields);
        ++index;
    });
    // Applied once, after the walk, because places count across the report: if one format's
    // formula went to 5 and a later format's then came up from the end to 2, the first would slip
    // to 6.
    restore.apply(fields);
}

} // namespace zentyr
