#include "ui/chart-expert/VChartExpertDataCrosstabOptions.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/areas/RDSection.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

namespace zentyr::ui {
namespace {

/// The modes of a cross-tab's chart.
enum CrossTabMode : int {
    rowsByRows = 0,
    columnsByColumns = 1,
    rowsByColumns = 2,
    columnsByRows = 3,
};

/// The On-change-of entries when the cross-tab has both: its first column, then its first row.
constexpr int columnEntry = 0, rowEntry = 1;

void addEntry(HWND combo, const std::wstring& text)
{
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

RDCrossTabObject* onlyCrossTabOf(const RDReportDefinition* report)
{
    if (!report || report->gridObjects().crossTabs().size() != 1)
        return nullptr;
    return dynamic_cast<RDCrossTabObject*>(report->gridObjects().crossTabs().front());
}

int groupNumberOf(const RDCrossTabObject& crossTab)
{
    const RDSection* section = crossTab.getSection();
    return section ? RDValueGridDefinitionBase::levelOf(section->getAreaPair()) : 0;
}

} // namespace

VChartExpertDataCrosstabOptions::VChartExpertDataCrosstabOptions(ChartDataPaneOwner* owner)
    : VAnalysisExpertDataOptionsBase(chartCrossTabPaneTemplate, owner)
{}

std::wstring VChartExpertDataCrosstabOptions::nameOf(const RDFieldDefinition* field)
{
    return field ? field->getDisplayName() : std::wstring();
}

void VChartExpertDataCrosstabOptions::loadLists(RDCrossTabObject* crossTab)
{
    m_crossTab = crossTab;
    m_summaries.clear();
    m_summaryNames.clear();
    m_summaryPositions.clear();
    m_rows.clear();
    m_columns.clear();
    if (!crossTab)
        return;
    const RDCrossTabDefinition& grid = crossTab->crossTabDefinition();
    for (std::size_t at = 0; at < grid.getSummaryCount(); ++at)
        if (RDFieldDefinition* summary = grid.getSummaryField(at); summary && summary->isNumericType()) {
            m_summaries.push_back(summary);
            m_summaryNames.push_back(summary->getDisplayName());
            m_summaryPositions.push_back(static_cast<std::uint16_t>(at));
        }
    for (std::size_t at = 0; at < crossTab->getRowGroupCount(); ++at)
        if (const RDCrossTabRow* row = crossTab->getRowGroup(at))
            m_rows.push_back(row->getGroupOptions().getConditionField());
    for (std::size_t at = 0; at < crossTab->getColumnGroupCount(); ++at)
        if (const RDCrossTabColumn* column = crossTab->getColumnGroup(at))
            m_columns.push_back(column->getGroupOptions().getConditionField());
}

void VChartExpertDataCrosstabOptions::fillOnChangeOfNames()
{
    m_onChangeOfNames.clear();
    if (hasColumn(0))
        m_onChangeOfNames.push_back(nameOf(m_columns[0]));
    if (hasRow(0))
        m_onChangeOfNames.push_back(nameOf(m_rows[0]));
}

void VChartExpertDataCrosstabOptions::initialise(RDReportObject* source, const RDValueGridDefinitionBase* existing,
                                                 RDReportDefinition* report, RDCrossTabObject* crossTabOption)
{
    setContext(report, existing);
    if (!existing) {
        RDCrossTabObject* crossTab = crossTabOption ? crossTabOption : dynamic_cast<RDCrossTabObject*>(source);
        if (!crossTab)
            crossTab = onlyCrossTabOf(report);
        loadLists(crossTab);
        if (crossTab)
            m_placementLevel = groupNumberOf(*crossTab);
    } else if (existing->getKind() == ValueGridKind::crossTab) {
        const auto& previous = static_cast<const RDCrossTabValueGridDefinition&>(*existing);
        m_placementLevel = previous.getLevel();
        loadLists(previous.getGridObject());
        m_summarySelection = 0;
        for (std::size_t at = 0; at < m_summaries.size(); ++at)
            if (m_summaries[at] == previous.getSummary())
                m_summarySelection = static_cast<int>(at);
        m_subdivided = previous.getStoredMultiGroup();
        m_mode = previous.getStoredLayout();
        fillOnChangeOfNames();
        m_available = m_crossTab != nullptr;
        return;
    } else {
        loadLists(onlyCrossTabOf(report));
    }
    m_summarySelection = 0;
    m_subdivided = false;
    m_mode = columnsByColumns;
    fillOnChangeOfNames();
    m_available = !m_summaryNames.empty() && !m_onChangeOfNames.empty();
}

BOOL VChartExpertDataCrosstabOptions::onInitDialog()
{
    const BOOL result = VAnalysisExpertDataOptionsBase::onInitDialog();
    static_cast<void>(m_subdividedBy.subclassItem(handle(), chartCrossTabSubdivided));
    static_cast<void>(m_show.subclassItem(handle(), chartCrossTabShow));
    static_cast<void>(m_onChangeOf.subclassItem(handle(), chartCrossTabOnChangeOf));
    for (CSOwnerDrawComboBox* combo : {&m_subdividedBy, &m_show, &m_onChangeOf})
        combo->m_autoExtent = true;
    for (const std::wstring& name : m_summaryNames)
        addEntry(m_show.handle(), name);
    SendMessageW(m_show.handle(), CB_SETCURSEL, static_cast<WPARAM>(m_summarySelection), 0);
    if (m_onChangeOfNames.empty())
        fillOnChangeOfNames();
    for (const std::wstring& name : m_onChangeOfNames)
        addEntry(m_onChangeOf.handle(), name);
    fillSubdivided();
    return result;
}

void VChartExpertDataCrosstabOptions::fillSubdivided()
{
    HWND list = m_subdividedBy.handle();
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    addEntry(list, loadString(ChartDataText::none));
    int selection = 0;
    if (hasRow(0) && hasColumn(0)) {
        const bool onRow = m_mode == rowsByRows || m_mode == rowsByColumns;
        SendMessageW(m_onChangeOf.handle(), CB_SETCURSEL, onRow ? rowEntry : columnEntry, 0);
        if (onRow) {
            addEntry(list, nameOf(m_columns[0]));
            if (hasRow(1))
                addEntry(list, nameOf(m_rows[1]));
        } else {
            addEntry(list, nameOf(m_rows[0]));
            if (hasColumn(1))
                addEntry(list, nameOf(m_columns[1]));
        }
        const auto last = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)) - 1;
        if (m_subdivided)
            selection = m_mode == rowsByRows || m_mode == columnsByColumns ? last : 1;
    } else {
        SendMessageW(m_onChangeOf.handle(), CB_SETCURSEL, 0, 0);
        if (hasRow(0)) {
            if (hasRow(1))
                addEntry(list, nameOf(m_rows[1]));
            m_mode = rowsByRows;
        } else if (hasColumn(0)) {
            if (hasColumn(1))
                addEntry(list, nameOf(m_columns[1]));
            m_mode = columnsByColumns;
        }
        if (m_subdivided)
            selection = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)) - 1;
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void VChartExpertDataCrosstabOptions::onChangeOfChosen()
{
    if (!hasRow(0) || !hasColumn(0))
        return;
    HWND list = m_subdividedBy.handle();
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    addEntry(list, loadString(ChartDataText::none));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    if (SendMessageW(m_onChangeOf.handle(), CB_GETCURSEL, 0, 0) == columnEntry) {
        addEntry(list, nameOf(m_rows[0]));
        if (hasColumn(1))
            addEntry(list, nameOf(m_columns[1]));
        m_mode = columnsByColumns;
    } else {
        addEntry(list, nameOf(m_columns[0]));
        if (hasRow(1))
            addEntry(list, nameOf(m_rows[1]));
        m_mode = rowsByRows;
    }
    m_subdivided = false;
}

void VChartExpertDataCrosstabOptions::subdivisionChosen()
{
    const auto chosen = static_cast<int>(SendMessageW(m_subdividedBy.handle(), CB_GETCURSEL, 0, 0));
    if (chosen < 0)
        return;
    m_subdivided = chosen != 0;
    if (hasRow(0) && hasColumn(0)) {
        const bool onColumn = SendMessageW(m_onChangeOf.handle(), CB_GETCURSEL, 0, 0) == columnEntry;
        // The first entry after "None" is the other side's first group, the second this side's second one.
        if (onColumn)
            m_mode = chosen == 1 ? columnsByRows : columnsByColumns;
        else
            m_mode = chosen == 1 ? rowsByColumns : rowsByRows;
    } else {
        m_mode = hasRow(0) ? rowsByRows : columnsByColumns;
    }
}

std::wstring VChartExpertDataCrosstabOptions::getOnChangeOfName(int index) const
{
    if (index == 1 && !m_subdivided)
        return {};
    const auto field = [&](const std::vector<RDFieldDefinition*>& side, std::size_t at) {
        return at < side.size() ? nameOf(side[at]) : std::wstring();
    };
    switch (m_mode) {
    case rowsByRows: return field(m_rows, index == 0 ? 0 : 1);
    case columnsByColumns: return field(m_columns, index == 0 ? 0 : 1);
    case rowsByColumns: return index == 0 ? field(m_rows, 0) : field(m_columns, 0);
    case columnsByRows: return index == 0 ? field(m_columns, 0) : field(m_rows, 0);
    default: return {};
    }
}

std::wstring VChartExpertDataCrosstabOptions::getShownSummaryName() const
{
    if (m_summarySelection < 0 || m_summarySelection >= static_cast<int>(m_summaries.size()))
        return {};
    return nameOf(m_summaries[static_cast<std::size_t>(m_summarySelection)]);
}

bool VChartExpertDataCrosstabOptions::isComplete() const
{
    return m_crossTab && (!m_rows.empty() || !m_columns.empty()) && !m_summaries.empty();
}

bool VChartExpertDataCrosstabOptions::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        switch (LOWORD(wParam)) {
        case chartCrossTabOnChangeOf: onChangeOfChosen(); break;
        case chartCrossTabSubdivided: subdivisionChosen(); break;
        case chartCrossTabShow:
            m_summarySelection = static_cast<int>(SendMessageW(m_show.handle(), CB_GETCURSEL, 0, 0));
            break;
        default: return VAnalysisExpertDataOptionsBase::handleMessage(message, wParam, lParam, result);
        }
        result = 0;
        return true;
    }
    return VAnalysisExpertDataOptionsBase::handleMessage(message, wParam, lParam, result);
}

Status VChartExpertDataCrosstabOptions::buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition)
{
    const std::uint16_t summary =
        m_summarySelection >= 0 && m_summarySelection < static_cast<int>(m_summaryPositions.size())
            ? m_summaryPositions[static_cast<std::size_t>(m_summarySelection)]
            : 0;
    definition = std::make_unique<RDCrossTabValueGridDefinition>(m_report, m_crossTab, summary, m_mode, m_subdivided);
    return Status::ok;
}

} // namespace zentyr::ui
