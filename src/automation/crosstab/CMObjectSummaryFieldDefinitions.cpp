/*
 * Lets a host count, read, add and delete the summaries of a cross-tab or a chart through one
 * collection, whose positions count from 1 while the model's lists count from 0. Each call works
 * out from the owner where the summaries are: in the cross-tab itself, in the chart's own value
 * grid, or in the cross-tab that a chart is drawn from. Reads go through summaryAt for the field
 * and proxyAt for the automation object handed out. Edits pass ownerInDesign first, then change
 * the model, tell the views and mark the document. No summary is cached, so after an edit a
 * position can name another one.
 */
#include "automation/crosstab/CMObjectSummaryFieldDefinitions.h"

#include "automation/chart/ChartAutomationMessages.h"
#include "automation/crosstab/CrossTabAutomationMessages.h"
#include "automation/crosstab/CrossTabEditing.h"
#include "automation/fields/RDSummaryFieldDefinitionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"

namespace zentyr {

namespace {

/// The summary list of a chart of the details or of the groups; null for the other kinds.
RDStandardValueGridDefinition* ownSummaries(const RDChartObject& chart)
{
    // An empty optional differs from both kinds, so a chart without a value grid kind gives null
    // here too.
    const std::optional<ValueGridKind> kind = chart.getAnalysisValueGridKind();
    if (kind != ValueGridKind::detail && kind != ValueGridKind::group)
        return nullptr;
    // The cast is unchecked and relies on both kinds having a standard grid, so any kind let
    // through above must have one as well.
    return static_cast<RDStandardValueGridDefinition*>(chart.getValueGridDefinition());
}

/// A chart of the details sums a number and counts anything else; a summary that it is given keeps its operation over
/// the field that it summarizes.
Status addDetailSummary(RDDetailValueGridDefinition& grid, RDFieldDefinition& field)
{
    // The field underneath is added, not the summary itself: given a maximum over a field, the
    // chart gets a maximum over that same field. A summary without a summarized field falls
    // through and is treated like an ordinary field.
    if (const auto* summary = objectCast<RDSummaryFieldDefinitionBase>(&field);
        summary && summary->getSummarizedField())
        return grid.addSummaryOf(*summary->getSummarizedField(), summary->getOperation());
    return grid.addSummaryOf(field, field.isNumericType() ? SummaryOperation::sum : SummaryOperation::count);
}

} // namespace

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

RDChartObject* CMObjectSummaryFieldDefinitions::chart() const
{
    return objectCast<RDChartObject>(owner());
}

// An owner that has gone, one of another kind and a chart without a value grid kind all count 0,
// so no index can pass the range checks that use this count.
std::int32_t CMObjectSummaryFieldDefinitions::getCount() const
{
    if (const RDCrossTabObject* summarizing = crossTab())
        return static_cast<std::int32_t>(summarizing->getSummaryCount());
    const RDChartObject* charting = chart();
    if (!charting || !charting->getAnalysisValueGridKind())
        return 0;
    // A chart of a cross-tab or of a cube charts one summary.
    const RDStandardValueGridDefinition* grid = ownSummaries(*charting);
    return grid ? static_cast<std::int32_t>(grid->getSummaryCount()) : 1;
}

// Failures are told apart in a fixed order: E_POINTER for an owner that has gone, E_NOTIMPL for
// one that is neither cross-tab nor chart, DISP_E_BADINDEX for a position out of range, and at the
// end E_POINTER when the source yields no field.
HRESULT CMObjectSummaryFieldDefinitions::summaryAt(LONG index, RDFieldDefinition*& summary) const
{
    summary = nullptr;
    if (!owner())
        return E_POINTER;
    const RDCrossTabObject* summarizing = crossTab();
    const RDChartObject* charting = chart();
    if (!summarizing && !charting)
        return E_NOTIMPL;
    // With three summaries, 1 to 3 pass and 0 or 4 is refused. The lower bound must be tested
    // before the subtraction below, where 0 would wrap round to a huge unsigned position.
    if (index < 1 || index > getCount())
        return DISP_E_BADINDEX;
    const auto at = static_cast<std::size_t>(index) - 1;
    if (summarizing) {
        summary = summarizing->getSummaryField(at);
    } else if (const RDStandardValueGridDefinition* grid = ownSummaries(*charting)) {
        summary = grid->getSummaryField(at);
    } else if (const RDValueGridDefinitionBase* values = charting->getValueGridDefinition();
               const RDCrossTabValueGridDefinition* fromCrossTab = values ? values->asCrossTabValues() : nullptr) {
        const RDCrossTabObject* source = fromCrossTab->getGridObject();
        summary = source ? source->getSummaryField(at) : nullptr;
    } else {
        // Such a chart still counts one summary, so index 1 passes the range check and ends here:
        // the summary can be counted but not fetched.
        return E_NOTIMPL;
    }
    return summary ? S_OK : E_POINTER;
}

// Gives the summary's shared proxy unless the same field object stands at another position of the
// cross-tab too; then a new proxy is bound to the owner and this position. If positions 1 and 3
// hold one field, each gets its own object, which knows the position it stands for. Any failure of
// summaryAt comes back as null.
ComPtr<IDispatch> CMObjectSummaryFieldDefinitions::proxyAt(LONG index) const
{
    RDFieldDefinition* summary = nullptr;
    if (FAILED(summaryAt(index, summary)))
        return nullptr;
    const RDCrossTabObject* summarizing = crossTab();
    auto* shared = objectCast<RDSummaryFieldDefinition>(summary);
    const auto at = static_cast<std::size_t>(index) - 1;
    bool elsewhere = false;
    // Field objects are compared, not names or operations. For a chart, or a summary that is no
    // RDSummaryFieldDefinition, the condition is false from the start and the shared proxy is
    // used.
    for (std::size_t i = 0; summarizing && shared && i < summarizing->getSummaryCount(); ++i)
        elsewhere = elsewhere || (i != at && summarizing->getSummaryField(i) == summary);
    if (!elsewhere)
        return summary->getProxyDispatch();
    // A summary shown at two positions is changed at the one asked for.
    auto* proxy = new RDSummaryFieldDefinitionProxy(*shared, *m_owner.get(), at);
    return proxy->getIDispatch();
}

ComPtr<IDispatch> CMObjectSummaryFieldDefinitions::getItem(std::int32_t position) const
{
    // The position goes on unshifted, so here too it counts from 1.
    return proxyAt(position);
}

HRESULT CMObjectSummaryFieldDefinitions::get_Item(LONG index, ISummaryFieldDefinition** summary)
{
    return call(summary, [&]() -> HRESULT {
        RDFieldDefinition* field = nullptr;
        // Called for its error code: proxyAt reduces every failure to null, and without this line
        // a wrong index would reach the host as E_POINTER.
        RETURN_IF_FAILED(summaryAt(index, field));
        const ComPtr<IDispatch> proxy = proxyAt(index);
        return proxy ? proxy->QueryInterface(__uuidof(ISummaryFieldDefinition), reinterpret_cast<void**>(summary))
                     : E_POINTER;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::get_Parent(IReportObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        // The owner is looked up only to learn whether it is still there; the interface comes from
        // the automation object kept here.
        return owner() ? m_owner->QueryInterface(__uuidof(IReportObject), reinterpret_cast<void**>(parent)) : E_POINTER;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::ownerInDesign(RDReportObject*& summarizing) const
{
    // Filled in even when a later check refuses, so callers must go by the result and not by the
    // pointer.
    summarizing = owner();
    if (!summarizing)
        return E_POINTER;
    if (!crossTab() && !chart())
        return E_NOTIMPL;
    return CrossTabEditing::checkChangeable(summarizing);
}

void CMObjectSummaryFieldDefinitions::markModified(RDReportObject& summarizing)
{
    // An owner in a document of another type is passed over without an error.
    if (auto* document = dynamic_cast<RDReportDocument*>(summarizing.getDocument()))
        document->setModified();
}

HRESULT CMObjectSummaryFieldDefinitions::Add(VARIANT summaryField)
{
    return call([&]() -> AutomationResult {
        RDReportObject* summarizing = nullptr;
        RETURN_IF_FAILED(ownerInDesign(summarizing));
        // A use taken by a lookup by name is given back when the argument goes, on every way out.
        FieldArgument argument;
        if (!CrossTabEditing::resolveField(*summarizing, summaryField, argument))
            return E_INVALIDARG;
        RDFieldDefinition& field = *argument.field;
        if (RDCrossTabObject* crossTabbing = crossTab()) {
            if (!field.isSortableField())
                return CrossTabAutomationText::invalidFieldName;
            const SummaryOperation operation = field.isNumericType() ? SummaryOperation::sum : SummaryOperation::count;
            // A refusal leaves the call here, so the section does not grow, and neither the views
            // nor the document hear of a change.
            RETURN_IF_ERROR(crossTabbing->addSummarizedField({.field = &field, .operation = operation}));
            CrossTabEditing::growSection(*crossTabbing);
        } else {
            // ownerInDesign lets through only cross-tabs and charts, so an owner that is no
            // cross-tab must be a chart and can be dereferenced.
            RDChartObject& charting = *chart();
            RDStandardValueGridDefinition* grid = ownSummaries(charting);
            if (!grid)
                return ChartAutomationText::invalidGraphType;
            // This test is what vouches for the cast to the detail grid below.
            if (charting.isDetailKind()) {
                RETURN_IF_ERROR(addDetailSummary(static_cast<RDDetailValueGridDefinition&>(*grid), field));
            } else {
                // A chart of the groups takes the report's summaries as they are.
                if (!objectCast<RDSummaryFieldDefinition>(&field))
                    return CrossTabAutomationText::invalidFieldName;
                grid->addSummaryField(&field);
            }
            // Titles made from the data name the summaries too, whether they came before the conditions or after.
            if (RDChartDefinition* definition = charting.getChartDefinition())
                refreshDefaultTitles(*definition);
        }
        CrossTabEditing::announceContent(*summarizing);
        markModified(*summarizing);
        return S_OK;
    });
}

HRESULT CMObjectSummaryFieldDefinitions::Delete(LONG index)
{
    return call([&]() -> AutomationResult {
        RDReportObject* summarizing = nullptr;
        RETURN_IF_FAILED(ownerInDesign(summarizing));
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        RDCrossTabObject* crossTabbing = crossTab();
        RDStandardValueGridDefinition* grid = crossTabbing ? nullptr : ownSummaries(*chart());
        // A chart without a summary list of its own counts one summary, yet that one cannot be
        // deleted.
        if (!crossTabbing && !grid)
            return E_NOTIMPL;
        // Sent while the summary is still in place, whereas Add sends it after the change; every
        // refusal therefore has to come before this line.
        CrossTabEditing::announceContent(*summarizing);
        if (crossTabbing) {
            // Index 3 removes position 2, and the notice below carries the same 2. It follows the
            // removal, so dependents find the list already shortened.
            crossTabbing->removeSummaryAt(static_cast<std::size_t>(index) - 1);
            // A chart drawn from the summary that went takes another.
            crossTabbing->notifyDependents(RDCrossTabValueGridDefinition::summaryRemoved,
                                           static_cast<NoticeData>(index - 1));
        } else {
            grid->removeSummaryField(static_cast<std::int16_t>(index - 1));
            if (RDChartDefinition* definition = chart()->getChartDefinition())
                refreshDefaultTitles(*definition);
        }
        markModified(*summarizing);
        return S_OK;
    });
}

} // namespace zentyr
