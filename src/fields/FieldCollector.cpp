/*
 * Walks references depth first: a field is noted, kept if the options allow, then handed this
 * collector to add what it refers to.
 */
#include "fields/FieldCollector.h"

#include "fields/RDFormulaFieldDefinitionBase.h"

namespace zentyr {

void FieldCollector::add(RDFieldDefinition* field)
{
    // Noted before its references are followed, so that a circle of fields ends.
    if (!field || !m_seen.insert(field).second)
        return;

    const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
    if (formula && formula->getKind() == FormulaKind::formatting && !m_options.includeFormatting)
        return;
    if (keeps(*field))
        m_fields.push_back(field);
    field->collectReferencedFields(*this);
}

bool FieldCollector::keeps(const RDFieldDefinition& field) const
{
    return !m_options.printTimeFormulasOnly || (field.isFormulaField() && field.isEvaluatedWhilePrintingRecords());
}

} // namespace zentyr
