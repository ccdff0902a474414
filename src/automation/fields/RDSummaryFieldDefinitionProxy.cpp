#include "automation/fields/RDSummaryFieldDefinitionProxy.h"

#include "automation/AutomationMessages.h"
#include "automation/arguments/FieldArgument.h"
#include "automation/fields/RDRunningTotalFieldDefinitionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/GroupAxis.h"
#include "formats/field/PercentFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

ComPtr<IDispatch> proxyOf(const RDFieldDefinition* field)
{
    return field ? field->getProxyDispatch() : nullptr;
}

/// The total of the group at `level`, from 1, or the report's below 1.
RDAreaPair* totalPair(const RDReportDefinition& report, int level)
{
    return level >= 1 ? report.getGroupAreaPair(static_cast<std::size_t>(level - 1)) : report.getReportAreaPair();
}

/// The first object that shows the summary takes or drops the percent sign.
void showPercentOn(const RDReportDefinition& report, const RDSummaryFieldDefinition& summary, bool percent)
{
    if (auto* object = dynamic_cast<RDFieldObject*>(report.findObjectShowingField(summary)))
        ignoreStatus(setFieldObjectPercentFormat(*object, percent));
}

RDCrossTabObject* crossTabOf(const RDSummaryFieldDefinition& summary)
{
    return objectCast<RDCrossTabObject>(summary.getCrossTab());
}

/// The groups that a percentage of a grid's totals runs along: a cross-tab's rows for a share of the column, its
/// columns for one of the row; the conditions of a chart's or map's value grid. Null for a summary of neither.
const GroupAxis* percentageAxis(const RDSummaryFieldDefinition& summary)
{
    if (summary.getPlacement() == SummaryPlacement::valueGrid)
        return summary.getValueGrid();
    const RDCrossTabObject* crossTab = crossTabOf(summary);
    if (!crossTab)
        return nullptr;
    return summary.getCrossTabPercentage() == CrossTabPercentage::shareOfRow ? &crossTab->getColumnAxis()
                                                                             : &crossTab->getRowAxis();
}

/// The field of group `level` (from 1) along the axis, or null for the grand total and past the last group.
RDFieldDefinition* percentageGroupField(const GroupAxis& axis, int level)
{
    return level >= 1 && static_cast<std::size_t>(level) <= axis.getGroupCount()
               ? axis.getGroupField(static_cast<std::size_t>(level - 1))
               : nullptr;
}

/// The number (from 1) of the first group along the axis on a field written as `field` is, or 0.
std::int16_t percentageLevelOf(const GroupAxis& axis, const RDFieldDefinition* field)
{
    if (!field)
        return 0;
    const std::wstring wanted = field->getFormulaForm();
    for (std::size_t i = 0; i < axis.getGroupCount(); ++i) {
        const RDFieldDefinition* group = axis.getGroupField(i);
        if (group && equalsNoCase(group->getFormulaForm(), wanted))
            return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

/// The field objects of the cross-tab's cells that show the summary follow its percentage.
Status showPercentInCells(const RDSummaryFieldDefinition& summary)
{
    RDCrossTabObject* crossTab = crossTabOf(summary);
    return crossTab ? crossTab->crossTabDefinition().updateSummaryPercentFormats(summary) : Status::ok;
}

} // namespace

RDSummaryFieldDefinitionProxy::RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition& summary)
    : FieldDefinitionMembers(summary)
{
    // Parts that cannot be made leave the summary shown as its own field.
    ignoreStatus(buildPercentageParts());
}

RDSummaryFieldDefinitionProxy::RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition& summary, IReportObject& crossTab,
                                                             std::size_t position)
    : RDSummaryFieldDefinitionProxy(summary)
{
    m_crossTab = &crossTab;
    m_position = position;
    // The summary is found through the cross-tab from now on, so the proxy keeps no pointer that could outlive it.
    detach(summary);
}

CSObjectWithProxy* RDSummaryFieldDefinitionProxy::getTarget() const
{
    if (!m_crossTab)
        return FieldDefinitionMembers::getTarget();
    const auto* crossTab = getProxiedObject<RDCrossTabObject>(m_crossTab.get());
    if (!crossTab || m_position >= crossTab->getSummaryCount())
        return nullptr;
    return objectCast<RDSummaryFieldDefinition>(crossTab->getSummaryField(m_position));
}

bool RDSummaryFieldDefinitionProxy::deleteOnFinalRelease() const
{
    return m_crossTab || FieldDefinitionMembers::deleteOnFinalRelease();
}

RDCrossTabObject* RDSummaryFieldDefinitionProxy::sharingCrossTab(const RDSummaryFieldDefinition& summary) const
{
    auto* crossTab = m_crossTab ? getProxiedObject<RDCrossTabObject>(m_crossTab.get()) : nullptr;
    if (!crossTab || m_position >= crossTab->getSummaryCount() || crossTab->getSummaryField(m_position) != &summary)
        return nullptr;
    for (std::size_t i = 0; i < crossTab->getSummaryCount(); ++i) {
        if (i != m_position && crossTab->getSummaryField(i) == &summary)
            return crossTab;
    }
    return nullptr;
}

Status RDSummaryFieldDefinitionProxy::buildPercentageParts()
{
    m_numerator.reset();
    m_denominator.reset();
    m_gridNumerator.reset();
    RDSummaryFieldDefinition* summary = target();
    m_partsOf = summary;
    if (!summary || !summary->isPercentage())
        return Status::ok;
    if (summary->getPlacement() == SummaryPlacement::crossTab)
        return buildCrossTabPercentageParts(*summary);
    if (summary->getPlacement() == SummaryPlacement::valueGrid)
        return buildValueGridPercentageParts(*summary);
    RDReportDefinition* report = summary->getReportDefinition();
    RDAreaPair* denominatorPair = report ? totalPair(*report, summary->getPercentageLevel()) : nullptr;
    if (!denominatorPair || !summary->getSummarizedField())
        return Status::ok;
    RDFieldManager& fields = *report->getFieldManager();
    SummaryKey part{.areaPair = summary->getAreaPair(),
                    .field = summary->getSummarizedField(),
                    .operation = summary->getOperation()};
    RDSummaryFieldDefinition* numerator = nullptr;
    RETURN_IF_ERROR(fields.getSummaryField(part, numerator));
    m_numerator.reset(numerator);
    part.areaPair = denominatorPair;
    RDSummaryFieldDefinition* denominator = nullptr;
    RETURN_IF_ERROR(fields.getSummaryField(part, denominator));
    m_denominator.reset(denominator);
    return Status::ok;
}

void RDSummaryFieldDefinitionProxy::refreshPercentageParts()
{
    // Parts that cannot be made leave the summary shown as its own field.
    if (target() != m_partsOf)
        ignoreStatus(buildPercentageParts());
}

Status RDSummaryFieldDefinitionProxy::buildCrossTabPercentageParts(RDSummaryFieldDefinition& summary)
{
    RDCrossTabObject* crossTab = crossTabOf(summary);
    RDReportDefinition* report = summary.getReportDefinition();
    if (!crossTab || !report || !summary.getSummarizedField())
        return Status::ok;
    // The numerator is the ordinary total of the cell; the denominator, the field of the group whose total is 100.
    const SummaryKey part{
        .crossTab = crossTab, .field = summary.getSummarizedField(), .operation = summary.getOperation()};
    RDSummaryFieldDefinition* numerator = nullptr;
    RETURN_IF_ERROR(report->getFieldManager()->getSummaryField(part, numerator));
    m_numerator.reset(numerator);
    m_denominator.reset(percentageGroupField(*percentageAxis(summary), summary.getPercentageLevel()));
    return Status::ok;
}

Status RDSummaryFieldDefinitionProxy::buildValueGridPercentageParts(RDSummaryFieldDefinition& summary)
{
    const GroupAxis* grid = summary.getValueGrid();
    RDReportDefinition* report = summary.getReportDefinition();
    if (!grid || !report || !summary.getSummarizedField())
        return Status::ok;
    // A value grid's summaries are its own, so the numerator is one of the proxy's over the same grid; the
    // denominator is the field of the condition whose total is 100.
    auto numerator = std::make_unique<RDSummaryFieldDefinition>(
        report->getFieldManager(), *grid,
        SummaryKey{.field = summary.getSummarizedField(), .operation = summary.getOperation()});
    RETURN_IF_ERROR(numerator->refresh());
    m_gridNumerator = std::move(numerator);
    m_numerator.reset(m_gridNumerator.get());
    m_denominator.reset(percentageGroupField(*grid, summary.getPercentageLevel()));
    return Status::ok;
}

template <class Body>
HRESULT RDSummaryFieldDefinitionProxy::change(Body&& body) noexcept
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        const HRESULT outcome = resultOf(body, *target()).toHResult(__uuidof(ISummaryFieldDefinition));
        if (outcome != S_OK)
            return SUCCEEDED(outcome) ? S_OK : outcome;
        auto* document = dynamic_cast<RDReportDocument*>(getDocument());
        // The views hear of a changed summary as of changed groups.
        document->updateViews(ViewHint::areas);
        document->setModified();
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::get_SummaryType(ZTSummaryType* type)
{
    return read(type, [](const RDSummaryFieldDefinition& summary) {
        return summary.isPercentage() ? ztSTDPercentage : static_cast<ZTSummaryType>(summary.getOperation());
    });
}

HRESULT RDSummaryFieldDefinitionProxy::readArea(bool header, IArea** area) const noexcept
{
    return call(area, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        const RDAreaPair* pair = target()->getAreaPair();
        RDArea* shown = pair ? pair->getArea(header) : nullptr;
        return shown ? returnValue(*shown, area) : S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::get_HeaderArea(IArea** area)
{
    return readArea(true, area);
}

HRESULT RDSummaryFieldDefinitionProxy::get_FooterArea(IArea** area)
{
    return readArea(false, area);
}

HRESULT RDSummaryFieldDefinitionProxy::get_SummarizedField(IDispatch** field)
{
    refreshPercentageParts();
    return read(field, [&](const RDSummaryFieldDefinition& summary) {
        return proxyOf(summary.isPercentage() ? m_numerator.get() : summary.getSummarizedField());
    });
}

HRESULT RDSummaryFieldDefinitionProxy::get_SecondarySummarizedField(IDispatch** field)
{
    refreshPercentageParts();
    return read(field, [&](const RDSummaryFieldDefinition& summary) {
        return proxyOf(summary.isPercentage() ? m_denominator.get() : summary.getSecondSummarizedField());
    });
}

HRESULT RDSummaryFieldDefinitionProxy::SetSummarizedField(VARIANT field)
{
    refreshPercentageParts();
    return change([&](RDSummaryFieldDefinition& summary) -> AutomationResult {
        FieldArgument argument;
        FLFormulaInterface* formulas = summary.getReportDefinition()->getFormulaInterface();
        if (!formulas || !getFieldFromVariant(*formulas, field, argument))
            return E_INVALIDARG;
        if (argument.field == m_numerator.get())
            return S_FALSE;
        if (argument.field->isSummaryField() != summary.isPercentage())
            return E_INVALIDARG;
        if (summary.isPercentage()) {
            // The percentage divides the given summary: it takes its field and operation, and so do its parts.
            const auto& given = static_cast<const RDSummaryFieldDefinition&>(*argument.field);
            summary.setSummarizedField(given.getSummarizedField());
            summary.setOperation(given.getOperation(), false);
            RETURN_IF_ERROR(buildPercentageParts());
        } else {
            summary.setSummarizedField(argument.field);
        }
        return summary.refresh();
    });
}

HRESULT RDSummaryFieldDefinitionProxy::SetSecondarySummarizedField(VARIANT field)
{
    refreshPercentageParts();
    return change([&](RDSummaryFieldDefinition& summary) -> AutomationResult {
        FieldArgument argument;
        if (field.vt != VT_NULL) {
            FLFormulaInterface* formulas = summary.getReportDefinition()->getFormulaInterface();
            if (!formulas || !getFieldFromVariant(*formulas, field, argument))
                return E_INVALIDARG;
            if (argument.field->isSummaryField() != summary.isPercentage())
                return E_INVALIDARG;
        }
        if (!summary.isPercentage()) {
            summary.setSecondSummarizedField(argument.field);
            return S_OK;
        }
        if (const GroupAxis* axis = percentageAxis(summary)) {
            // The group on the denominator's field is the one whose total is 100; none is the grand total.
            summary.setCrossTabPercentage(summary.getCrossTabPercentage(), percentageLevelOf(*axis, argument.field));
            m_denominator.reset(argument.field);
            return S_OK;
        }
        if (summary.getPlacement() != SummaryPlacement::areaPair)
            return reportError(Status::notSupported); // a cross-tab's summary whose cross-tab is gone
        // The denominator's group says of which total the summary is a percentage.
        const int level =
            argument.field ? static_cast<const RDSummaryFieldDefinition&>(*argument.field).getGroupLevel() : 0;
        summary.setPercentage(true, static_cast<std::int16_t>(std::max(level, 0)));
        m_denominator.reset(argument.field);
        return S_OK;
    });
}

HRESULT RDSummaryFieldDefinitionProxy::get_SummaryOperationParameter(long* parameter)
{
    return read(parameter, [](const RDSummaryFieldDefinition& summary) {
        return static_cast<long>(summary.getOperationParameter());
    });
}

HRESULT RDSummaryFieldDefinitionProxy::put_SummaryOperationParameter(long parameter)
{
    return change([&](RDSummaryFieldDefinition& summary) {
        summary.setOperationParameter(static_cast<std::uint16_t>(parameter));
    });
}

HRESULT RDSummaryFieldDefinitionProxy::put_SummaryType(ZTSummaryType type)
{
    refreshPercentageParts();
    return change([&](RDSummaryFieldDefinition& summary) -> AutomationResult {
        const auto code = static_cast<std::int32_t>(type);
        if (code < 0 || code > ztSTDPercentage)
            return AutomationText::invalidSummaryType;
        const bool toPercentage = code == ztSTDPercentage;
        if (toPercentage ? summary.isPercentage()
                         : code == static_cast<std::int32_t>(summary.getOperation()) && !summary.isPercentage())
            return S_FALSE;
        const RDFieldDefinition* field = summary.getSummarizedField();
        if (!field)
            return S_FALSE;
        if (toPercentage ? !field->isNumericType() : !suitsSummarizedField(static_cast<SummaryOperation>(code), *field))
            return AutomationText::cannotConvertSummaryType;
        if (summary.getPlacement() != SummaryPlacement::areaPair)
            return changeGridPercentage(summary, toPercentage, static_cast<SummaryOperation>(code));
        const RDReportDefinition& report = *summary.getReportDefinition();
        if (toPercentage) {
            // A count's share is no whole number: the summary's type follows before its objects show the sign.
            summary.setPercentage(true, 0, true);
            showPercentOn(report, summary, true);
            return buildPercentageParts();
        }
        if (summary.isPercentage()) {
            summary.setPercentage(false, 0);
            showPercentOn(report, summary, false);
            m_numerator.reset();
            m_denominator.reset();
        }
        summary.setOperation(static_cast<SummaryOperation>(code), true);
        return S_OK;
    });
}

Status RDSummaryFieldDefinitionProxy::changeGridPercentage(RDSummaryFieldDefinition& summary, bool toPercentage,
                                                           SummaryOperation operation)
{
    if (RDCrossTabObject* crossTab = sharingCrossTab(summary)) {
        // The other positions keep the summary; this one shows the summary of the new operation, or the percentage
        // of the same one, and its cells alone take or drop the sign. From one operation to another the cells keep
        // the format that they have, as those of a summary of their own do.
        const bool percentChanges = toPercentage || summary.isPercentage();
        SummaryKey key = summary.getKey();
        key.crossTabPercentage = toPercentage ? CrossTabPercentage::shareOfColumn : CrossTabPercentage::none;
        key.percentageLevel = 0;
        if (!toPercentage)
            key.operation = operation;
        RDSummaryFieldDefinition* replacement = nullptr;
        RETURN_IF_ERROR(crossTab->getFieldManager()->getSummaryField(key, replacement));
        RDCrossTabDefinition& definition = crossTab->crossTabDefinition();
        RETURN_IF_ERROR(definition.replaceSummary(m_position, *replacement));
        if (percentChanges)
            RETURN_IF_ERROR(definition.setPercentageFormat(m_position, toPercentage));
        return buildPercentageParts();
    }
    if (toPercentage) {
        // A new percentage is one of the column's total; a cross-tab's cells show the sign.
        summary.setCrossTabPercentage(CrossTabPercentage::shareOfColumn, 0);
        RETURN_IF_ERROR(showPercentInCells(summary));
        return buildPercentageParts();
    }
    if (summary.isPercentage()) {
        summary.setCrossTabPercentage(CrossTabPercentage::none, 0);
        RETURN_IF_ERROR(showPercentInCells(summary));
        m_numerator.reset();
        m_denominator.reset();
        m_gridNumerator.reset();
    }
    // The value grid of a chart or a map sizes its summaries itself, so nothing is told of the change; the summary's
    // type still follows its operation (a count of amounts is a whole number), which is how its results are read.
    if (summary.getPlacement() != SummaryPlacement::valueGrid) {
        summary.setOperation(operation, true);
        return Status::ok;
    }
    summary.setOperation(operation, false);
    return summary.refresh();
}

HRESULT RDSummaryFieldDefinitionProxy::get_ForCrossTab(VARIANT_BOOL* forCrossTab)
{
    return read(forCrossTab, &RDSummaryFieldDefinition::isForCrossTab);
}

HRESULT RDSummaryFieldDefinitionProxy::get_HierarchicalSummaryType(ZTHierarchicalSummaryType* type)
{
    return read(type, [](const RDSummaryFieldDefinition& summary) {
        return static_cast<ZTHierarchicalSummaryType>(summary.getHierarchicalType());
    });
}

HRESULT RDSummaryFieldDefinitionProxy::put_HierarchicalSummaryType(ZTHierarchicalSummaryType type)
{
    return change([&](RDSummaryFieldDefinition& summary) {
        summary.setHierarchicalType(static_cast<HierarchicalSummaryType>(type));
    });
}

} // namespace zentyr
