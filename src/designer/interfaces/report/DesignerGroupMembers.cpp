#include "designer/interfaces/report/DesignerGroupMembers.h"

#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/com/CSProxy.h"
#include "support/commands/CommandHistory.h"
#include "support/user/DialogRegistry.h"

#include <algorithm>

namespace zentyr {

HRESULT DesignerGroupMembers::insertGroup()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::insertGroup, 0); });
}

// The two total members, which the interface defines to insert nothing: each answers success and changes nothing.
HRESULT DesignerGroupMembers::insertGrandTotal(IFieldObject*)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

HRESULT DesignerGroupMembers::insertSubtotal(IFieldObject*)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

HRESULT DesignerGroupMembers::insertSummary(IFieldObject* field)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::insertSummary, 0, field); });
}

HRESULT DesignerGroupMembers::editReportRecordSortOrder(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::recordSortExpert, window); });
}

HRESULT DesignerGroupMembers::editGroupSortOrder(UINT window, IReportObject* object)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        // A group in specified order keeps the order of its named groups, which the cross-tab's own sort dialog cannot
        // rank by totals: a cross-tab with one such group is sorted by the report's group sort expert.
        RDReportObject* target = getProxiedObject<RDReportObject>(object);
        const RDCrossTabObject* crossTab = target ? target->asCrossTab() : nullptr;
        if (crossTab && !crossTab->crossTabDefinition().anyGroupUsesSpecifiedOrder()) {
            // The dialog works on a copy of the cross-tab's description; its OK is a "Format Cross-Tab" command, run
            // without the question. The report is marked and the views told even when it is cancelled.
            DesignerDialogRequest request(m_document, ownerWindow(window));
            request.object = target;
            const Status status = dialogRegistry().run(DialogId::crossTabGroupSortExpert, request);
            if (status != Status::userCancelled && failed(status))
                return fromStatus(status);
            if (request.command)
                if (const Status done = m_document.history().doCommand(std::move(request.command)); failed(done))
                    return fromStatus(done);
            m_document.setModified();
            m_document.updateViews(ViewHint::sorting);
            return S_OK;
        }
        // The report's group sort expert marks the report only on a change, and shows nothing when no group has
        // a summary to sort by.
        const RDFieldManager& fields = *report.getFieldManager();
        if (std::ranges::none_of(report.getGroupAreaPairs(),
                                 [&](const RDGroupAreaPair* pair) { return !fields.getSummariesOf(*pair).empty(); }))
            return S_OK;
        DesignerDialogRequest request(m_document, ownerWindow(window));
        request.object = target;
        return fromStatus(openDesignerDialog(DialogId::groupSortExpert, request));
    });
}

HRESULT DesignerGroupMembers::DeleteGroup(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupExpert, window); });
}

HRESULT DesignerGroupMembers::changeGroupExpert(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupExpert, window); });
}

HRESULT DesignerGroupMembers::deleteGroupByGroupSection(ISection* section)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDSection* own = sectionOf(section);
        if (!own)
            return E_INVALIDARG;
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(own->getAreaPair());
        if (!group)
            return E_INVALIDARG;
        return runConfirmed(std::make_unique<RDDeleteGroupAreaCommand>(m_document, *group));
    });
}

HRESULT DesignerGroupMembers::getNSummaryFieldsInGroup(LONG* count)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!count)
            return E_POINTER;
        const RDFieldManager* fields = report.getFieldManager();
        if (!fields)
            return E_POINTER;
        // The summaries of groups that something uses; those of the report, of cross-tabs and of grids do not count.
        const auto& summaries = fields->fieldsOfKind(FieldKind::summary);
        *count = static_cast<LONG>(std::count_if(summaries.begin(), summaries.end(), [](const RDFieldDefinition* f) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(f);
            const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
            return f->isUsed() && pair && pair->getKind() == AreaPairKind::group;
        }));
        return S_OK;
    });
}

HRESULT DesignerGroupMembers::enableInsertSummary(VARIANT_BOOL* enable)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!enable)
            return E_POINTER;
        const RDFieldManager* fields = report.getFieldManager();
        bool anyUsed = false;
        for (std::size_t kind = 0; fields && kind < fieldKindCount && !anyUsed; ++kind) {
            const auto& list = fields->fieldsOfKind(static_cast<FieldKind>(kind));
            anyUsed = std::any_of(list.begin(), list.end(), [](const RDFieldDefinition* f) { return f->isUsed(); });
        }
        *enable = flag(anyUsed);
        return S_OK;
    });
}

HRESULT DesignerGroupMembers::changeReportHierarchicalOptions(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::hierarchicalGroupOptions, window); });
}

} // namespace zentyr
