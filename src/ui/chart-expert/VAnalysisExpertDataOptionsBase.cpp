/*
 * Passes a pane's completeness and its OK and Cancel on to the Data page that owns it, and does
 * nothing when there is no owner.
 */
#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"

namespace zentyr::ui {

VAnalysisExpertDataOptionsBase::VAnalysisExpertDataOptionsBase(unsigned templateId, ChartDataPaneOwner* owner)
    : CSDialog(templateId, nullptr), m_owner(owner)
{}

void VAnalysisExpertDataOptionsBase::setContext(RDReportDefinition* report, const RDValueGridDefinitionBase* existing)
{
    m_report = report;
    m_existing = existing;
}

void VAnalysisExpertDataOptionsBase::updateSheetOk()
{
    // Without the layout test, a pane that is not in view could change the OK button for the one
    // that is.
    if (m_owner && m_owner->currentLayout() == getLayoutKind())
        m_owner->enableSheetOk(isComplete() && !m_owner->isPlacementBlocked());
}

void VAnalysisExpertDataOptionsBase::onOK()
{
    if (m_owner && m_owner->isSheetOkEnabled())
        m_owner->endSheet(IDOK);
}

void VAnalysisExpertDataOptionsBase::onCancel()
{
    if (m_owner)
        m_owner->endSheet(IDCANCEL);
}

} // namespace zentyr::ui
