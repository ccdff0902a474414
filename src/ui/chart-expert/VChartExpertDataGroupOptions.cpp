/*
 * Turns the report's groups into the choices of a chart and the choices back into a group value
 * grid definition. initialise comes first: it settles an outer and a data group from an existing
 * definition or from the placement, and works without a window. Once the dialog exists, the
 * on-change-of list drives the rest, as its chosen entry decides the data group, whose usable
 * summaries then fill the Show list. buildDefinition reads only the indices kept in members, so
 * the list handlers must keep these in step with the controls.
 */
#include "ui/chart-expert/VChartExpertDataGroupOptions.h"

#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

namespace zentyr::ui {
namespace {

int groupCountOf(const RDReportDefinition* report)
{
    return report ? static_cast<int>(report->getGroupAreaPairs().size()) : 0;
}

// Null for a missing report or an index outside the report's groups, so callers may probe the
// group after the last one and simply find no summaries there.
RDGroupAreaPair* groupOf(const RDReportDefinition* report, int group)
{
    if (!report || group < 0)
        return nullptr;
    const std::vector<RDGroupAreaPair*> pairs = report->getGroupAreaPairs();
    return group < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(group)] : nullptr;
}

bool isUsableSummary(const RDFieldDefinition* field)
{
    return field && field->isNumericType() && field->getUseCount() > 0;
}

void fillCombo(HWND combo, const std::vector<std::wstring>& names)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

} // namespace

VChartExpertDataGroupOptions::VChartExpertDataGroupOptions(ChartDataPaneOwner* owner)
    : VAnalysisExpertDataOptionsBase(chartGroupPaneTemplate, owner)
{}

std::vector<RDFieldDefinition*> VChartExpertDataGroupOptions::summaryFieldsOf(int group) const
{
    std::vector<RDFieldDefinition*> fields;
    if (const RDGroupAreaPair* pair = groupOf(m_report, group))
        pair->collectGroupFieldDefinitions(fields, false);
    return fields;
}

bool VChartExpertDataGroupOptions::hasUsableSummary(int group) const
{
    for (const RDFieldDefinition* field : summaryFieldsOf(group))
        if (isUsableSummary(field))
            return true;
    return false;
}

std::wstring VChartExpertDataGroupOptions::getGroupFieldName(int group) const
{
    const RDGroupAreaPair* pair = groupOf(m_report, group);
    const RDFieldDefinition* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
    return field ? field->getDisplayName() : std::wstring();
}

std::wstring VChartExpertDataGroupOptions::getShownSummaryName() const
{
    if (m_showSelection < 0 || m_showSelection >= static_cast<int>(m_summaryNames.size()))
        return {};
    return m_summaryNames[static_cast<std::size_t>(m_showSelection)];
}

// Names and positions run in parallel, and the positions point into the unfiltered list of
// summaryFieldsOf. If only fields 0 and 2 are usable, the positions are {0, 2}, and choosing entry
// 1 leads to field 2.
void VChartExpertDataGroupOptions::collectSummaries(int group)
{
    m_summaryNames.clear();
    m_summaryPositions.clear();
    const std::vector<RDFieldDefinition*> fields = summaryFieldsOf(group);
    for (std::size_t position = 0; position < fields.size(); ++position)
        if (isUsableSummary(fields[position])) {
            m_summaryNames.push_back(fields[position]->getDisplayName());
            m_summaryPositions.push_back(position);
        }
}

void VChartExpertDataGroupOptions::initialise(const RDValueGridDefinitionBase* existing, RDReportDefinition* report)
{
    setContext(report, existing);
    m_available = true;
    const int groups = groupCountOf(report);
    if (groups == 0) {
        m_available = false;
        return;
    }
    m_groupNames.clear();
    for (int group = 0; group < groups; ++group)
        m_groupNames.push_back(getGroupFieldName(group));

    // A definition of another kind counts as none, so the pane then starts as for a new chart.
    const auto* previous = existing && existing->getKind() == ValueGridKind::group
                               ? static_cast<const RDGroupValueGridDefinition*>(existing)
                               : nullptr;
    if (previous) {
        // A chart of the groups at its level charts the group of that level, and the next inner one when it has two
        // conditions.
        m_placementLevel = previous->getLevel();
        m_firstGroup = m_placementLevel;
        // With level 1 and two conditions, the first group is 1 and the data group 2; with one
        // condition both are 1.
        m_dataGroup = m_firstGroup + (previous->getConditionCount() > 1 ? 1 : 0);
        collectSummaries(m_dataGroup);
        // The first summary stays chosen when the one charted before is no longer among the usable
        // ones.
        m_showSelection = 0;
        if (previous->getSummaryCount() > 0) {
            const RDFieldDefinition* shown = previous->getSummaryField(0);
            const std::vector<RDFieldDefinition*> fields = summaryFieldsOf(m_dataGroup);
            for (std::size_t at = 0; at < m_summaryPositions.size(); ++at)
                if (fields[m_summaryPositions[at]] == shown)
                    m_showSelection = static_cast<int>(at);
        }
        // An existing chart keeps its data group even if that has no usable summary; only a new
        // chart moves on to the next inner group.
        if (!hasUsableSummary(m_dataGroup))
            m_available = false;
    } else {
        m_firstGroup = m_owner ? m_owner->placementLevel() : 0;
        m_dataGroup = m_firstGroup;
        if (!hasUsableSummary(m_dataGroup)) {
            if (hasUsableSummary(m_dataGroup + 1))
                ++m_dataGroup;
            else
                m_available = false;
        }
    }
    // Needed for a new chart, whose data group is known only now; isComplete and
    // getShownSummaryName rely on these names before the window exists.
    collectSummaries(m_dataGroup);
}

BOOL VChartExpertDataGroupOptions::onInitDialog()
{
    const BOOL result = VAnalysisExpertDataOptionsBase::onInitDialog();
    static_cast<void>(m_show.subclassItem(handle(), chartGroupShow));
    static_cast<void>(m_onChangeOf.subclassItem(handle(), chartGroupOnChangeOf));
    m_show.m_autoExtent = m_onChangeOf.m_autoExtent = true;
    // Entry 0 stands for the placement's group alone and entry 1 for it with the next inner group.
    // fillOnChangeOf lowers the index if fewer entries are offered.
    m_onChangeOfSelection = m_firstGroup == m_dataGroup ? 0 : 1;
    fillOnChangeOf();
    return result;
}

void VChartExpertDataGroupOptions::placementChanged()
{
    fillOnChangeOf();
}

// Rebuilds both lists and decides availability anew: the pane is available only if at least one
// entry could be added and its group yields a summary. Before the window exists it changes
// nothing, and initialise's answer stands.
void VChartExpertDataGroupOptions::fillOnChangeOf()
{
    if (!handle())
        return;
    HWND list = m_onChangeOf.handle();
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    m_available = false;
    const int placement = m_owner ? m_owner->placementLevel() : m_placementLevel;
    const int groups = static_cast<int>(m_groupNames.size());
    const auto add = [&](const std::wstring& text, int group) {
        const auto index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The group travels with the entry because the position alone does not tell it: with
        // placement 0 and usable summaries only in group 1, the pair is the sole entry, at index
        // 0, yet its data group is 1.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), group);
        m_available = true;
    };
    if (placement >= 0 && placement < groups && hasUsableSummary(placement))
        add(m_groupNames[static_cast<std::size_t>(placement)], placement);
    if (placement >= 0 && placement + 1 < groups && hasUsableSummary(placement + 1))
        add(formatMessageText(ChartDataText::groupAndGroup, m_groupNames[static_cast<std::size_t>(placement)],
                              m_groupNames[static_cast<std::size_t>(placement + 1)]),
            placement + 1);
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    if (m_onChangeOfSelection >= count)
        m_onChangeOfSelection = count - 1;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_onChangeOfSelection), 0);
    refillShow();
}

void VChartExpertDataGroupOptions::refillShow()
{
    HWND list = m_onChangeOf.handle();
    const auto chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // Emptying the Show list also makes isComplete answer false while the window exists.
    if (chosen < 0 || !m_available) {
        SendMessageW(m_show.handle(), CB_RESETCONTENT, 0, 0);
        return;
    }
    const auto group = static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    collectSummaries(group);
    fillCombo(m_show.handle(), m_summaryNames);
    if (m_summaryNames.empty())
        m_available = false;
    // The chosen position is kept where the new list is long enough, else the last entry is taken:
    // position 3 in a list of two becomes 1. An empty list gives -1, which getShownSummaryName and
    // buildDefinition both check for.
    m_showSelection = std::min(m_showSelection, static_cast<int>(m_summaryNames.size()) - 1);
    SendMessageW(m_show.handle(), CB_SETCURSEL, static_cast<WPARAM>(m_showSelection), 0);
    m_firstGroup = m_owner ? m_owner->placementLevel() : m_placementLevel;
    m_dataGroup = group;
}

// The lists are asked once both controls exist; before that, the names gathered by initialise
// answer.
bool VChartExpertDataGroupOptions::isComplete() const
{
    if (m_show.handle() && m_onChangeOf.handle())
        return SendMessageW(m_show.handle(), CB_GETCOUNT, 0, 0) > 0 &&
               SendMessageW(m_onChangeOf.handle(), CB_GETCOUNT, 0, 0) > 0;
    return !m_groupNames.empty() && !m_summaryNames.empty();
}

bool VChartExpertDataGroupOptions::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        if (LOWORD(wParam) == chartGroupOnChangeOf) {
            m_onChangeOfSelection = static_cast<int>(SendMessageW(m_onChangeOf.handle(), CB_GETCURSEL, 0, 0));
            // The old position belonged to the previous group's summaries, so it is reset before
            // refillShow would carry it over.
            m_showSelection = 0;
            refillShow();
            updateSheetOk();
            result = 0;
            return true;
        }
        if (LOWORD(wParam) == chartGroupShow) {
            m_showSelection = static_cast<int>(SendMessageW(m_show.handle(), CB_GETCURSEL, 0, 0));
            result = 0;
            return true;
        }
    }
    return VAnalysisExpertDataOptionsBase::handleMessage(message, wParam, lParam, result);
}

// The caller's definition is replaced only at the very end, so a failure on the way leaves it as
// it was.
Status VChartExpertDataGroupOptions::buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition)
{
    if (groupCountOf(m_report) == 0)
        return Status::notSupported;
    auto built = std::make_unique<RDGroupValueGridDefinition>(m_report);
    const RDGroupAreaPair* first = groupOf(m_report, m_firstGroup);
    const RDGroupAreaPair* data = groupOf(m_report, m_dataGroup);
    if (!first || !data)
        return Status::notSupported;
    RETURN_IF_ERROR(built->addCondition(first->getGroupOptions()));
    // The outer group must be added first and the inner one only when it differs, since initialise
    // takes a second condition to mean that the data group lies one level further in.
    if (m_dataGroup != m_firstGroup)
        RETURN_IF_ERROR(built->addCondition(data->getGroupOptions()));
    // The fields are collected afresh, and the stored positions fit them only because
    // collectSummaries last ran for this same data group.
    const std::vector<RDFieldDefinition*> fields = summaryFieldsOf(m_dataGroup);
    if (fields.empty() || m_showSelection < 0 || m_showSelection >= static_cast<int>(m_summaryPositions.size()))
        return Status::notSupported;
    built->addSummaryField(fields[m_summaryPositions[static_cast<std::size_t>(m_showSelection)]]);
    definition = std::move(built);
    return Status::ok;
}

} // namespace zentyr::ui
