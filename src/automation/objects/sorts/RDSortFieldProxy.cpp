/*
 * Lets a host read and change the field and the direction of one sort field. Both setters pass
 * checkChangeable first, then test the argument, and only then write to the sort field, mark the
 * document as modified, update the views and enter the change in the history. A refused call
 * therefore leaves the report as it was.
 */
#include "automation/objects/sorts/RDSortFieldProxy.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/com/CSProxy.h"

#include <algorithm>

namespace zentyr {

bool allowsSortChange(const RDReportDocument& document)
{
    return !document.isBusy();
}

RDSortFieldProxy::RDSortFieldProxy(RDSortField& sortField) : Proxy(sortField) {}

RDReportDocument* RDSortFieldProxy::document() const
{
    // Null both when the sort field has gone and when its document is not an RDReportDocument;
    // callers treat the two alike.
    return target() ? dynamic_cast<RDReportDocument*>(target()->getDocument()) : nullptr;
}

HRESULT RDSortFieldProxy::checkChangeable() const
{
    // The target is tested here once for the setters and get_Field, which use target() and
    // document() without a further test after S_OK.
    if (!target() || !document())
        return E_POINTER;
    return allowsSortChange(*document()) ? S_OK : E_ACCESSDENIED;
}

HRESULT RDSortFieldProxy::get_Parent(IReport** report)
{
    return call(report, [&]() -> HRESULT {
        CMReport* owner = document() ? CMReport::of(*document()) : nullptr;
        return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
    });
}

HRESULT RDSortFieldProxy::get_SortDirection(ZTSortDirection* direction)
{
    return read(direction, &RDSortField::getDirection);
}

HRESULT RDSortFieldProxy::put_SortDirection(ZTSortDirection given)
{
    // The direction is compared as a plain integer, because a host can pass a number that the
    // enumeration does not have.
    const std::int32_t direction = enumArgument(given);
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        if (direction != ztAscendingOrder && direction != ztDescendingOrder)
            return E_INVALIDARG;
        target()->setDirection(static_cast<SortDirection>(direction));
        document()->setModified(true);
        document()->updateViews(ViewHint::sorting);
        // An undo from before would no longer fit the report.
        return recordChangeInHistory(*document(), __uuidof(ISortField));
    });
}

HRESULT RDSortFieldProxy::get_Field(IDispatch** field)
{
    return call(field, [&]() -> HRESULT {
        // Reading the field passes the same check as changing it, so it answers E_ACCESSDENIED
        // while the document is busy; reading the direction does not.
        RETURN_IF_FAILED(checkChangeable());
        RDFieldDefinition* sorted = target()->getField();
        if (!sorted)
            return E_POINTER;
        const HRESULT asked = sorted->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(field));
        // Success and E_POINTER go to the host unchanged, and every other failure becomes
        // E_OUTOFMEMORY: E_NOINTERFACE, for one, is not seen outside.
        return FAILED(asked) && asked != E_POINTER ? E_OUTOFMEMORY : asked;
    });
}

HRESULT RDSortFieldProxy::put_Field(IDispatch* field)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        // A field of another report is none of this one's.
        const RDReportDefinition* report = document()->getReportDefinition();
        RDFieldDefinition* given = getProxiedObject<RDFieldDefinition>(field);
        if (!given || given->getReportDefinition() != report)
            return E_INVALIDARG;
        // Only the record sort fields sort on any field; those of groups rank them by a summary.
        const bool isRecordSort = report && std::ranges::any_of(report->recordSortFields(), [&](const auto& each) {
                                      return each.get() == target();
                                  });
        // A sort field does not know which list it is in, so it was looked for by identity among
        // the record sort fields; one not found there is held to the rule for groups.
        if (!isRecordSort && !given->isSummaryField())
            return AutomationText::invalidSummaryField;
        target()->setField(given);
        document()->setModified(true);
        document()->updateViews(ViewHint::sorting);
        // An undo from before would no longer fit the report.
        return recordChangeInHistory(*document(), __uuidof(ISortField));
    });
}

} // namespace zentyr
