/*
 * Shows a host one of a report's two sort lists, for records or for groups, and lets it append and
 * remove entries. The members ask the document for its report definition and pick the list by
 * m_list, so one class serves both lists. Hosts count from 1 and the report from 0: sortFieldAt
 * converts for reads, Delete for itself. Changes are refused while the document is busy, and end
 * by updating the views and entering the change in the history.
 */
#include "automation/objects/sorts/CMSortFields.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/objects/sorts/RDSortFieldProxy.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDSortField.h"
#include "support/com/CSProxy.h"

namespace zentyr {

CMSortFields::CMSortFields(RDReportDocument& document, List list)
    : Collection(&document), m_document(document), m_list(list)
{}

RDReportDefinition* CMSortFields::definition() const
{
    return m_document.getReportDefinition();
}

std::int32_t CMSortFields::getCount() const
{
    // Without a report there is no list to count, and the answer is noCount; get_Item, Add and
    // Delete therefore test definition() before they use the count.
    const RDReportDefinition* report = definition();
    if (!report)
        return noCount;
    const auto& list = m_list == List::records ? report->recordSortFields() : report->groupSortFields();
    return static_cast<std::int32_t>(list.size());
}

RDSortField* CMSortFields::sortFieldAt(std::int32_t position) const
{
    // Position 1 is index 0. Nothing is checked here: the report must exist and the position must
    // lie between 1 and getCount(), since position 0 would wrap round to the largest std::size_t.
    const auto index = static_cast<std::size_t>(position) - 1;
    return m_list == List::records ? definition()->getRecordSortField(index) : definition()->getGroupSortField(index);
}

ComPtr<IDispatch> CMSortFields::getItem(std::int32_t position) const
{
    return sortFieldAt(position)->getProxyDispatch();
}

HRESULT CMSortFields::get_Item(LONG index, ISortField** sortField)
{
    return call(sortField, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        return returnValue(sortFieldAt(index), sortField);
    });
}

HRESULT CMSortFields::get_Parent(IReport** report)
{
    return call(report, [&]() -> HRESULT {
        CMReport* owner = definition() ? CMReport::of(m_document) : nullptr;
        return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
    });
}

HRESULT CMSortFields::Add(IFieldDefinition* field, ZTSortDirection given)
{
    const std::int32_t direction = enumArgument(given);
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = definition();
        if (!report)
            return E_POINTER;
        if (!allowsSortChange(m_document))
            return E_ACCESSDENIED;
        // A field of another report is none of this one's.
        RDFieldDefinition* sorted = getProxiedObject<RDFieldDefinition>(field);
        if (!sorted || sorted->getReportDefinition() != report ||
            (direction != ztAscendingOrder && direction != ztDescendingOrder))
            return E_INVALIDARG;
        // Only the group list insists on a summary field; the record list takes the same field
        // without this test.
        if (m_list == List::groups && !sorted->isSummaryField())
            return AutomationText::invalidSummaryField;
        auto sortField = std::make_unique<RDSortField>(sorted, static_cast<SortDirection>(direction));
        // Setting a field at the index just past the end appends it: with two fields in the list,
        // end is 2 and the new one becomes position 3.
        const auto end = static_cast<std::size_t>(getCount());
        if (m_list == List::records)
            report->setRecordSortField(end, std::move(sortField));
        else
            report->setGroupSortField(end, std::move(sortField));
        m_document.setModified(true);
        m_document.updateViews(ViewHint::sorting);
        // An undo from before would no longer fit the report.
        return recordChangeInHistory(m_document, __uuidof(ISortFields));
    });
}

HRESULT CMSortFields::Delete(LONG index)
{
    return call([&]() -> HRESULT {
        RDReportDefinition* report = definition();
        if (!report)
            return E_POINTER;
        if (!allowsSortChange(m_document))
            return E_ACCESSDENIED;
        // A bad index is E_INVALIDARG here, where get_Item answers DISP_E_BADINDEX, and it is
        // looked at only after the busy check.
        if (index < 1 || index > getCount())
            return E_INVALIDARG;
        const auto at = static_cast<std::size_t>(index) - 1;
        if (m_list == List::records)
            report->removeRecordSortField(at);
        else
            report->removeGroupSortField(at, true);
        m_document.updateViews(ViewHint::sorting);
        // The host gets the result of the history entry, so a failure reported from here comes
        // after the field has already left the list.
        return recordChangeInHistory(m_document, __uuidof(ISortFields));
    });
}

// The report's two lists

HRESULT CMReport::get_RecordSortFields(ISortFields** sortFields)
{
    return call(sortFields, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // Each call makes a new collection, so two reads give different objects that show the same
        // list.
        return returnValue(makeComObject<CMSortFields>(document(), CMSortFields::List::records), sortFields);
    });
}

HRESULT CMReport::get_GroupSortFields(ISortFields** sortFields)
{
    return call(sortFields, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(makeComObject<CMSortFields>(document(), CMSortFields::List::groups), sortFields);
    });
}

} // namespace zentyr
