// RDFormulaFieldDefinition: the alerts that a formula names.
#include "fields/RDFormulaFieldDefinition.h"

#include "model/alerts/RDReportAlert.h"
#include "support/collections/Collections.h"

namespace zentyr {

void RDFormulaFieldDefinition::attachToAlert(RDReportAlert& alert)
{
    // The dependent link and the reference are taken as a pair, and detachFromAlert gives back
    // both.
    alert.addDependent(*this);
    alert.addRef();
}

void RDFormulaFieldDefinition::detachFromAlert(RDReportAlert& alert)
{
    // The link is removed first, since the alert may be gone once release() has given up this
    // reference.
    alert.removeDependent(*this);
    alert.release();
}

void RDFormulaFieldDefinition::collectFieldsOfAlert(const RDReportAlert& alert, FieldCollector& collector)
{
    alert.collectReferencedFields(collector);
}

bool RDFormulaFieldDefinition::onAlertChanged(const CSObject& sender, Notice notice)
{
    if (indexOfObject(m_alerts, &sender) == notInList)
        return false;
    // The formula's text names the alert, so a rename needs a new compile. Its failure doesn't
    // alter the answer.
    if (notice == AlertNotice::renamed)
        ignoreStatus(compile());
    return true;
}

} // namespace zentyr
