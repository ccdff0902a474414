#include "automation/crosstab/CMObjectSummaryFieldDefinitions.h"

#include "automation/crosstab/CrossTabAutomationMessages.h"
#include "automation/crosstab/CrossTabEditing.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"

namespace zentyr {

CMObjectSummaryFieldDefinitions::CMObjectSummaryFieldDefinitions(ObjectDocument* document, IReportObject& owner)
    : Collection(document), m_owner(&owner)
{}

RDReportObject* CMObjectSummaryFieldDefinitions::owner() const
{
    return getProxiedObject<RDReportObject>(m_owner.get());
}

RDCrossTabObject* CMObjectSummaryFieldDefinitions::crossTab() const
{
    return objectCast<RDCrossTabObject>(owner());
}

std::int32_t CMObjectSummaryFieldDefinitions::getCount() const
{
    const RDCrossTabObject* summarizing = crossTab();
    return summarizing ? static_cast<std::int32_t>(summarizing->getSummaryCount()) : 0;
}

ComPtr<IDispatch> CMObjectSummaryFieldDefinitions::getItem(std::int32_t position) const
{
    RDFieldDefinition* summary = crossTab()->getSummaryField(static_cast<std::size_t>(position) - 1);
    return summary ? summary->getProxyDispatch() : nullptr;
}

HRESULT CMObjectSummaryFieldDefinitions::get_Item(LONG index, ISummaryFieldDefinition** summary)
{
    return call(summary, [&]() -> HRESULT {
        if (!owner())
            return E_POINTER;
        RDCrossTabObject* summarizing = crossTab();
        if (!summarizing)
            return E_NOTIMPL;
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        RDFieldDefinition* field = summarizing->getSummaryField(static_cast<std::size_t>(index) - 1);
        return field ? returnValue(*field, summary) : E_POINTER;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::get_Parent(IReportObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        return owner() ? m_owner->QueryInterface(__uuidof(IReportObject), reinterpret_cast<void**>(parent)) : E_POINTER;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::crossTabInDesign(RDCrossTabObject*& summarizing) const
{
    if (!owner())
        return E_POINTER;
    summarizing = crossTab();
    if (!summarizing)
        return E_NOTIMPL;
    return CrossTabEditing::checkInDesign(summarizing);
}

void CMObjectSummaryFieldDefinitions::markModified(RDCrossTabObject& summarizing)
{
    if (auto* document = dynamic_cast<RDReportDocument*>(summarizing.getDocument()))
        document->setModified();
}

HRESULT CMObjectSummaryFieldDefinitions::Add(VARIANT summaryField)
{
    return call([&]() -> AutomationResult {
        RDCrossTabObject* summarizing = nullptr;
        RETURN_IF_FAILED(crossTabInDesign(summarizing));
        // A use taken by a lookup by name is given back when the argument goes, on every way out.
        FieldArgument argument;
        if (!CrossTabEditing::resolveField(*summarizing, summaryField, argument))
            return E_INVALIDARG;
        RDFieldDefinition& field = *argument.field;
        if (!field.isSortableField())
            return CrossTabAutomationText::invalidFieldName;
        const SummaryOperation operation = field.isNumericType() ? SummaryOperation::sum : SummaryOperation::count;
        RETURN_IF_ERROR(summarizing->addSummarizedField({.field = &field, .operation = operation}));
        CrossTabEditing::growSection(*summarizing);
        CrossTabEditing::announceContent(*summarizing);
        markModified(*summarizing);
        return S_OK;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::Delete(LONG index)
{
    return call([&]() -> AutomationResult {
        RDCrossTabObject* summarizing = nullptr;
        RETURN_IF_FAILED(crossTabInDesign(summarizing));
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        CrossTabEditing::announceContent(*summarizing);
        summarizing->removeSummaryAt(static_cast<std::size_t>(index) - 1);
        markModified(*summarizing);
        return S_OK;
    });
}

} // namespace zentyr
