/*
 * Notes the places that an object's formatting formulas hold among the fields of their kind, and
 * moves formulas back to such places. Both halves list the formulas through formattingFormulasOf,
 * so a place and its formula are matched by their position in that list. Call add for the objects
 * concerned, then apply once for all the moves gathered.
 */
#include "designer/commands/FormulaPlaces.h"

#include "fields/FieldCollector.h"
#include "fields/FieldKind.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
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
        if (formula && formula->getKind() == FormulaKind::formatting)
            formulas.push_back(field);
    }
    return formulas;
}

} // namespace

std::vector<std::uint16_t> formattingFormulaPlaces(const RDReportObject& object, RDFieldManager& fields)
{
    std::vector<std::uint16_t> places;
    for (const RDFieldDefinition* formula : formattingFormulasOf(object))
        places.push_back(fields.getFieldIndexInKind(*formula));
    return places;
}

void FormulaPlaceRestore::add(const RDReportObject& object, const std::vector<std::uint16_t>& places,
                              RDFieldManager& fields)
{
    const std::vector<RDFieldDefinition*> formulas = formattingFormulasOf(object);
    // The shorter list sets the end, and a pair is skipped when either side has no index.
    for (std::size_t index = 0; index < formulas.size() && index < places.size(); ++index) {
        if (places[index] != noFieldIndex && fields.getFieldIndexInKind(*formulas[index]) != noFieldIndex)
            m_moves.emplace_back(places[index], formulas[index]);
    }
}

void FormulaPlaceRestore::apply(RDFieldManager& fields)
{
    // Lowest place first: with places 5 and 2, the formula for 2 moves before the one for 5, so a
    // later move does not land in front of one already placed. Equal places keep the order in
    // which they were added.
    std::ranges::stable_sort(m_moves, {}, [](const auto& move) { return move.first; });
    for (const auto& [place, formula] : m_moves)
        fields.moveFieldInKind(*formula, place);
    m_moves.clear();
}

} // namespace zentyr
