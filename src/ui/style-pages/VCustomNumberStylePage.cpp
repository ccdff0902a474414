/*
 * Ties the number pages to one kind of the sheet's field format and tells percentage summaries
 * from other fields. The value type picks the rows at construction and, in init, the format that
 * the formula buttons then edit.
 */
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "formats/field/RDFieldFormat.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/VCustomNumberPages.h"

namespace zentyr::ui {

bool isShareOfTotal(const RDFieldDefinition* shown)
{
    // A null field, or one that is no summary, makes the cast null and the answer false.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(shown);
    return summary && summary->isPercentageFlagSet();
}

VCustomNumberStylePage::VCustomNumberStylePage(VObjectPropertySheet& sheet, unsigned templateId, ValueType type,
                                               std::span<const FormatBinding> numberRows,
                                               std::span<const FormatBinding> currencyRows)
    : VCustomStylePage(sheet, templateId, type == ValueType::currency ? currencyRows : numberRows), m_type(type)
{}

bool VCustomNumberStylePage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    if (!VCustomStylePage::init(state, fields))
        return false;
    // Points into the sheet's field format, which the base init has checked; it stays null if that
    // fails.
    m_format = &m_state->fieldFormat->numeric(m_type);
    return true;
}

RDFormatOptionsBase* VCustomNumberStylePage::editedKind()
{
    return m_format;
}

} // namespace zentyr::ui
