/*
 * Decides what data a chart is drawn from and where it stands. setContext() initialises the four
 * panes and derives a first layout and level from the source object and the existing grid;
 * onInitDialog() then creates the panes' windows and brings the controls into line. After that a
 * click changes m_layout, m_placementLevel or m_footer, and availability, the visible pane and the
 * sheet's OK button are worked out from those again. commit() leaves the building of the value
 * grid to the current layout's pane, while the getters and textData() describe the same choice in
 * counts and names.
 */
#include "ui/chart-expert/VChartExpertDataPage.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/olap/RDOlapGridObject.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

namespace zentyr::ui {
namespace {

using namespace ChartPlacementText;

/// The layout buttons by layout code.
constexpr int layoutButtons[] = {chartDataAdvanced, chartDataGroup, chartDataCrossTab, chartDataOlap};

// The layout's code is the index, so layoutButtons must keep the order of ValueGridKind.
// layoutChosen() depends on the same order when it casts an index back to a layout.
int buttonOf(ValueGridKind layout)
{
    return layoutButtons[static_cast<std::size_t>(layout)];
}

/// Charts that place their points by values take the details alone.
bool takesDetailsOnly(std::int32_t kind)
{
    return kind == ChartKind::scatter || kind == ChartKind::bubble || kind == ChartKind::stock ||
           kind == ChartKind::gantt;
}

} // namespace

VChartExpertDataPage::VChartExpertDataPage(ChartExpertSheetLink* sheet)
    : CSPropertyPage(chartDataPageTemplate),
      m_sheet(sheet),
      m_groupPane(this),
      m_detailPane(this),
      m_crossTabPane(this),
      m_olapPane(this)
{}

// Keeps the switch in the const overload alone. Casting const away is allowed because this object
// is not const here and the panes are its own members.
VAnalysisExpertDataOptionsBase* VChartExpertDataPage::paneOf(ValueGridKind layout)
{
    return const_cast<VAnalysisExpertDataOptionsBase*>(std::as_const(*this).paneOf(layout));
}

// Null for a layout that has no pane, which isComplete() and commit() test for.
const VAnalysisExpertDataOptionsBase* VChartExpertDataPage::paneOf(ValueGridKind layout) const
{
    switch (layout) {
    case ValueGridKind::detail: return &m_detailPane;
    case ValueGridKind::group: return &m_groupPane;
    case ValueGridKind::crossTab: return &m_crossTabPane;
    case ValueGridKind::olap: return &m_olapPane;
    default: return nullptr;
    }
}

// Level 0 is the report itself and level n the n-th group, whose index in the report is n - 1:
// level 2 reads getGroupAreaPair(1). Null without a report or for a negative level.
const RDAreaPair* VChartExpertDataPage::pairAt(int level) const
{
    if (!m_report || level < 0)
        return nullptr;
    return level == 0 ? m_report->getReportAreaPair()
                      : static_cast<const RDAreaPair*>(m_report->getGroupAreaPair(static_cast<std::size_t>(level - 1)));
}

// A level is ruled out only when neither its header nor its footer can take the chart. A level
// without an area pair counts as not blocked.
bool VChartExpertDataPage::isBlockedBoth(int level) const
{
    const RDAreaPair* pair = pairAt(level);
    return pair && pair->isHeaderReadOnly() && pair->isFooterReadOnly();
}

// Looks only at the half that m_footer selects, so a level with a read-only header still takes the
// chart once the footer is chosen.
bool VChartExpertDataPage::isPlacementBlocked() const
{
    const RDAreaPair* pair = pairAt(m_placementLevel);
    return pair && (m_footer ? pair->isFooterReadOnly() : pair->isHeaderReadOnly());
}

// Levels count from 1 here, so level 1 reads m_groupNames[0]. Level 0, the whole report, and
// levels past the last group give an empty name.
std::wstring VChartExpertDataPage::groupName(int level) const
{
    return level >= 1 && level <= static_cast<int>(m_groupNames.size())
               ? m_groupNames[static_cast<std::size_t>(level - 1)]
               : std::wstring();
}

// The order of the steps is their priority: the existing grid's kind, then groups for a new chart,
// then a cross-tab, then an OLAP grid, each able to replace the layout set before it. The position
// of an existing chart comes last and overrides the level that a grid pane supplied.
void VChartExpertDataPage::setContext(RDReportObject* source, const RDValueGridDefinitionBase* existing,
                                      RDChartStyle* style, RDReportDefinition* report, RDCrossTabObject* crossTabOption)
{
    m_style = style;
    m_report = report;
    // Kept so that onInitDialog() can tell a chart that has become a Gantt chart from one that was
    // opened as such.
    m_openingKind = style ? style->look().kind : ChartKind::none;
    m_layout = existing ? existing->getKind() : ValueGridKind::detail;
    m_groupNames.clear();
    if (report)
        for (const RDGroupAreaPair* pair : report->getGroupAreaPairs()) {
            const RDFieldDefinition* field = pair->getGroupOptions().getConditionField();
            // A group without a condition field still adds an empty entry; skipping it would shift
            // the names of the groups after it, which groupName() finds by position.
            m_groupNames.push_back(field ? field->getDisplayName() : std::wstring());
        }
    m_groupPane.initialise(existing, report);
    m_detailPane.initialise(existing, report);
    // Only a new chart moves from Advanced to the group layout; an existing one keeps the layout
    // its grid was built with.
    if (m_groupPane.isAvailable()) {
        m_groupAvailable = true;
        if (!existing)
            m_layout = ValueGridKind::group;
    }
    m_crossTabPane.initialise(source, existing, report, crossTabOption);
    if (m_crossTabPane.isAvailable()) {
        m_crossTabAvailable = true;
        // A readable cross-tab alone makes the layout available. It becomes the current layout
        // only when the expert was opened on a cross-tab or asked for one.
        if (dynamic_cast<RDCrossTabObject*>(source) || crossTabOption) {
            m_placementLevel = m_crossTabPane.getPlacementLevel();
            // The chart would have to stand at the cross-tab's level, so with both halves
            // read-only the layout found so far stays.
            if (isBlockedBoth(m_placementLevel))
                m_crossTabAvailable = false;
            else
                m_layout = ValueGridKind::crossTab;
        }
    }
    m_olapPane.initialise(source, existing, report);
    if (m_olapPane.isAvailable()) {
        m_olapAvailable = true;
        if (report && report->isOlapReport())
            m_layout = ValueGridKind::olap;
        // A chart inserted over an OLAP grid reads that grid and stands where it does.
        if (dynamic_cast<RDOlapGridObject*>(source)) {
            m_placementLevel = m_olapPane.getPlacementLevel();
            if (isBlockedBoth(m_placementLevel))
                m_olapAvailable = false;
            else
                m_layout = ValueGridKind::olap;
        }
    }
    if (existing) {
        if (const auto* chart = dynamic_cast<const RDChartObject*>(source)) {
            if (const RDSection* section = chart->getSection()) {
                // The section gives both the level and the half, so the chart is shown where it
                // stands now and not where its grid alone would put it.
                m_placementLevel = RDValueGridDefinitionBase::levelOf(section->getAreaPair());
                m_footer = !section->isHeader();
            }
        } else {
            m_placementLevel = existing->getLevel();
        }
    }
}

// Works the three flags out afresh from the chart's kind, the panes and the read-only areas,
// replacing what setContext() left in them. Without a style the kind is taken as a bar chart.
// Advanced has no flag, as no kind rules it out.
void VChartExpertDataPage::computeAvailability()
{
    const std::int32_t kind = m_style ? m_style->look().kind : ChartKind::bar;
    if (takesDetailsOnly(kind)) {
        m_groupAvailable = m_crossTabAvailable = m_olapAvailable = false;
        return;
    }
    m_groupAvailable = m_groupPane.isAvailable();
    // A chart of a grid goes to the grid's own level, so that level must have a header or footer
    // that can be changed.
    m_crossTabAvailable = m_crossTabPane.isAvailable() && !isBlockedBoth(m_crossTabPane.getPlacementLevel());
    m_olapAvailable = m_olapPane.isAvailable() && !isBlockedBoth(m_olapPane.getPlacementLevel());
    if (kind == ChartKind::numericAxis)
        m_olapAvailable = false;
}

// A summary of the level itself or of the next deeper one will do: level 1 is accepted when level
// 1 or level 2 has a usable summary.
bool VChartExpertDataPage::canPlaceAtLevel(int level) const
{
    return m_groupPane.hasUsableSummary(level) || m_groupPane.hasUsableSummary(level + 1);
}

// Rebuilds the list for the current layout and may change m_placementLevel, since the level must
// be one of the entries whenever there are any. It does nothing until the combo box is attached in
// onInitDialog().
void VChartExpertDataPage::fillPlacement()
{
    HWND list = m_placement.handle();
    if (!list)
        return;
    CheckRadioButton(handle(), chartDataHeader, chartDataFooter, m_footer ? chartDataFooter : chartDataHeader);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    EnableWindow(list, TRUE);
    const auto add = [&](int level) {
        const std::wstring text =
            level == 0 ? loadString(oncePerReport) : formatMessageText(forEachGroup, groupName(level));
        const auto index = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The level travels as item data because an entry's index need not equal it: with levels 0
        // and 2 listed, index 1 means level 2.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), level);
    };
    const auto groups = static_cast<int>(m_groupNames.size());
    switch (m_layout) {
    case ValueGridKind::detail:
        for (int level = 0; level <= groups; ++level)
            add(level);
        // Every level is listed here, so a level that is too deep is cut to the last group: level
        // 5 in a report with 3 groups becomes 3.
        m_placementLevel = std::min(m_placementLevel, groups);
        break;
    case ValueGridKind::group:
        if (m_groupPane.hasUsableSummary(0) || m_groupPane.hasUsableSummary(1))
            add(0);
        // The innermost group is left out: with 3 groups, only levels 1 and 2 are tried.
        for (int level = 1; level < groups; ++level)
            if (canPlaceAtLevel(level))
                add(level);
        break;
    case ValueGridKind::crossTab:
    case ValueGridKind::olap:
        add(m_placementLevel);
        EnableWindow(list, FALSE); // the chart stands where its grid does
        break;
    }
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    int chosen = -1;
    for (int index = 0; index < count; ++index)
        if (static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) == m_placementLevel)
            chosen = index;
    // The old level is not among the entries, so the first one takes its place. An empty list
    // leaves chosen at -1, which clears the selection, and m_placementLevel as it was.
    if (chosen < 0 && count > 0) {
        chosen = 0;
        m_placementLevel = static_cast<int>(SendMessageW(list, CB_GETITEMDATA, 0, 0));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// At most one pane is visible: the one of the current layout, and only while that layout is
// available.
void VChartExpertDataPage::showPanes()
{
    const std::pair<VAnalysisExpertDataOptionsBase*, bool> panes[] = {{&m_detailPane, true},
                                                                      {&m_groupPane, m_groupAvailable},
                                                                      {&m_crossTabPane, m_crossTabAvailable},
                                                                      {&m_olapPane, m_olapAvailable}};
    // A pane whose window could not be created has no handle and is passed over.
    for (const auto& [pane, available] : panes)
        if (pane->handle())
            ShowWindow(pane->handle(), pane->getLayoutKind() == m_layout && available ? SW_SHOW : SW_HIDE);
    // The message stands in the place of an OLAP pane that cannot read its cube.
    ShowWindow(GetDlgItem(handle(), chartDataOlapMessage),
               m_layout == ValueGridKind::olap && !m_olapAvailable ? SW_SHOW : SW_HIDE);
}

void VChartExpertDataPage::enableButtons()
{
    HWND page = handle();
    EnableWindow(GetDlgItem(page, chartDataGroup), m_groupAvailable);
    EnableWindow(GetDlgItem(page, chartDataCrossTab), m_crossTabAvailable);
    EnableWindow(GetDlgItem(page, chartDataOlap), m_olapAvailable);
    // A chart of an OLAP report reads its grid; a chart of the details is none of its.
    if ((m_report && m_report->isOlapReport()) || (m_layout == ValueGridKind::olap && m_olapAvailable))
        EnableWindow(GetDlgItem(page, chartDataAdvanced), FALSE);
}

void VChartExpertDataPage::updateOk()
{
    if (m_sheet)
        m_sheet->enableOkButton(isComplete());
}

// Decides whether OK may be pressed. The level must exist in the report, the chosen half must be
// writable, the pane must have all it needs and the layout must still be allowed for the chart's
// kind.
bool VChartExpertDataPage::isComplete() const
{
    if (m_placementLevel > static_cast<int>(m_groupNames.size()) || isPlacementBlocked())
        return false;
    const VAnalysisExpertDataOptionsBase* pane = paneOf(m_layout);
    if (!pane || !pane->isComplete())
        return false;
    switch (m_layout) {
    case ValueGridKind::detail: return true;
    case ValueGridKind::group: return m_groupAvailable;
    case ValueGridKind::crossTab: return m_crossTabAvailable;
    case ValueGridKind::olap: return m_olapAvailable;
    default: return false;
    }
}

// Attaches the placement list, creates the panes and then sets the controls from the state that
// setContext() left. The order matters: the flags must be known before the list, the panes and the
// buttons are shown, and OK is judged last.
BOOL VChartExpertDataPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    // A chart that became a Gantt chart before its data was seen shows each record, as a Gantt chart must.
    if (!m_activated && m_style && m_style->look().kind == ChartKind::gantt && m_openingKind != ChartKind::gantt)
        m_detailPane.setMode(AdvancedChartMode::forEachRecord);
    static_cast<void>(m_placement.subclassItem(handle(), chartDataPlacement));
    m_placement.m_autoExtent = true;
    RECT place{};
    GetWindowRect(GetDlgItem(handle(), chartDataPaneFrame), &place);
    // Passing 2 points converts both corners of the rectangle from screen to page coordinates,
    // which the child panes are placed in.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
    for (VAnalysisExpertDataOptionsBase* pane : {static_cast<VAnalysisExpertDataOptionsBase*>(&m_groupPane),
                                                 static_cast<VAnalysisExpertDataOptionsBase*>(&m_detailPane),
                                                 static_cast<VAnalysisExpertDataOptionsBase*>(&m_crossTabPane),
                                                 static_cast<VAnalysisExpertDataOptionsBase*>(&m_olapPane)})
        if (succeeded(pane->create(handle())))
            SetWindowPos(pane->handle(), HWND_TOP, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOACTIVATE);
    computeAvailability();
    CheckRadioButton(handle(), chartDataAdvanced, chartDataOlap, buttonOf(m_layout));
    m_groupPane.placementChanged();
    fillPlacement();
    showPanes();
    enableButtons();
    updateOk();
    // Set once the controls exist; until then switchLayout() changes m_layout alone and
    // refreshLayouts() leaves buttons and OK untouched.
    m_initialised = true;
    return result;
}

// Changes the layout from code and not by a click, so the buttons have to be checked here too.
// Before the page is built only m_layout changes, and onInitDialog() shows the result.
void VChartExpertDataPage::switchLayout(ValueGridKind layout)
{
    m_layout = layout;
    if (!m_initialised)
        return;
    for (const int id : layoutButtons)
        CheckDlgButton(handle(), id, id == buttonOf(layout) ? BST_CHECKED : BST_UNCHECKED);
    fillPlacement();
    showPanes();
}

// Called when the chart's kind may have changed. A group chart turned into a scatter chart, for
// example, loses the group layout and falls back to Advanced.
void VChartExpertDataPage::refreshLayouts()
{
    computeAvailability();
    if ((m_layout == ValueGridKind::group && !m_groupAvailable) ||
        (m_layout == ValueGridKind::crossTab && !m_crossTabAvailable))
        switchLayout(ValueGridKind::detail);
    // Comes after the fallback so that it has the last word: in an OLAP report even a layout just
    // moved to Advanced ends at OLAP.
    if (m_report && m_report->isOlapReport() && m_layout != ValueGridKind::olap)
        switchLayout(ValueGridKind::olap);
    if (m_initialised) {
        enableButtons();
        updateOk();
    }
}

bool VChartExpertDataPage::onSetActive()
{
    m_activated = true;
    refreshLayouts();
    if (m_sheet)
        m_sheet->dataPageVisited();
    updateOk();
    return CSPropertyPage::onSetActive();
}

// Takes the layout from whichever button is checked, and keeps the current one if none is.
void VChartExpertDataPage::layoutChosen()
{
    ValueGridKind chosen = m_layout;
    for (std::size_t at = 0; at < std::size(layoutButtons); ++at)
        if (IsDlgButtonChecked(handle(), layoutButtons[at]) == BST_CHECKED)
            chosen = static_cast<ValueGridKind>(at);
    if (chosen != m_layout) {
        m_layout = chosen;
        // A grid chart takes over its grid's level; fillPlacement() then lists just that level.
        if (chosen == ValueGridKind::crossTab || chosen == ValueGridKind::olap)
            m_placementLevel = paneOf(chosen)->getPlacementLevel();
    }
    // Must follow the change of level, which a pane can read through placementLevel(), and precede
    // computeAvailability(), which asks the group pane whether it is available.
    m_groupPane.placementChanged();
    computeAvailability();
    EnableWindow(GetDlgItem(handle(), chartDataGroup), m_groupAvailable);
    showPanes();
    fillPlacement();
    updateOk();
}

void VChartExpertDataPage::placementChosen()
{
    // CB_GETCURSEL gives -1 when nothing is selected; the level then stays.
    const auto index = SendMessageW(m_placement.handle(), CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    m_placementLevel =
        static_cast<int>(SendMessageW(m_placement.handle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    // Whether groups can feed the chart may depend on the level, so the pane is told first and the
    // Group button follows the new flag.
    m_groupPane.placementChanged();
    computeAvailability();
    EnableWindow(GetDlgItem(handle(), chartDataGroup), m_groupAvailable);
    updateOk();
}

bool VChartExpertDataPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        bool handled = true;
        if (code == BN_CLICKED && std::ranges::find(layoutButtons, id) != std::end(layoutButtons))
            layoutChosen();
        else if (code == CBN_SELCHANGE && id == chartDataPlacement)
            placementChosen();
        else if (code == BN_CLICKED && (id == chartDataHeader || id == chartDataFooter)) {
            // The half does not affect which layouts or levels are offered, only whether the place
            // is blocked, so refreshing OK is enough.
            m_footer = id == chartDataFooter;
            updateOk();
        } else
            handled = false;
        if (handled) {
            result = 0;
            return true;
        }
    }
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

// A failure from the pane is passed on unchanged. The caller may use inHeader only on success,
// since it is written after the grid has been built.
Status VChartExpertDataPage::commit(std::unique_ptr<RDValueGridDefinitionBase>& definition, int& placementLevel,
                                    bool& inHeader)
{
    placementLevel = m_placementLevel;
    VAnalysisExpertDataOptionsBase* pane = paneOf(m_layout);
    if (!pane)
        return Status::notSupported;
    RETURN_IF_ERROR(pane->buildDefinition(definition));
    inHeader = !m_footer;
    return Status::ok;
}

void VChartExpertDataPage::enableSheetOk(bool enabled)
{
    if (m_sheet)
        m_sheet->enableOkButton(enabled);
}

bool VChartExpertDataPage::isSheetOkEnabled() const
{
    return m_sheet && m_sheet->isOkButtonEnabled();
}

void VChartExpertDataPage::endSheet(INT_PTR result)
{
    if (m_sheet)
        m_sheet->endSheet(result);
}

// The number of names that getOnChangeOfName() is asked for, starting at index 0. Outside Advanced
// it is 1, or 2 when the data is subdivided.
int VChartExpertDataPage::getOnChangeOfCount() const
{
    switch (m_layout) {
    case ValueGridKind::detail: return m_detailPane.getOnChangeOfCount();
    // One group feeds the chart when the data group is also the first group; a different data
    // group adds the second subdivision.
    case ValueGridKind::group: return m_groupPane.dataGroupIndex() != m_groupPane.firstGroupIndex() ? 2 : 1;
    case ValueGridKind::crossTab: return m_crossTabPane.isSubdivided() ? 2 : 1;
    case ValueGridKind::olap: return m_olapPane.choices().secondLevelField().empty() ? 1 : 2;
    default: return 0;
    }
}

int VChartExpertDataPage::getShownValueCount() const
{
    return m_layout == ValueGridKind::detail ? m_detailPane.getValueCount() : 1;
}

int VChartExpertDataPage::getAdvancedMode() const
{
    return m_layout == ValueGridKind::detail ? static_cast<int>(m_detailPane.mode()) : 0;
}

std::wstring VChartExpertDataPage::getShownValueName(int index) const
{
    return m_layout == ValueGridKind::detail ? m_detailPane.getValueName(index) : std::wstring();
}

// For groups the index counts on from the placement level: at level 1, indexes 0 and 1 ask the
// group pane for 1 and 2. An OLAP layout has no name here, so textData() receives empty strings
// for it.
std::wstring VChartExpertDataPage::getOnChangeOfName(int index) const
{
    switch (m_layout) {
    case ValueGridKind::detail: return m_detailPane.getOnChangeOfName(index);
    case ValueGridKind::group: return m_groupPane.getGroupFieldName(m_placementLevel + index);
    case ValueGridKind::crossTab: return m_crossTabPane.getOnChangeOfName(index);
    default: return {};
    }
}

// The first shown value in Advanced, else the pane's summary; empty for an OLAP grid.
std::wstring VChartExpertDataPage::getValueTitleName() const
{
    switch (m_layout) {
    case ValueGridKind::detail: return m_detailPane.getValueName(0);
    case ValueGridKind::group: return m_groupPane.getShownSummaryName();
    case ValueGridKind::crossTab: return m_crossTabPane.getShownSummaryName();
    default: return {};
    }
}

// Needs a complete page and a chart of groups, or an Advanced one that is not drawn for all
// records together. Charts of a cross-tab or an OLAP grid do not qualify.
bool VChartExpertDataPage::allowsColourHighlighting() const
{
    return isComplete() &&
           (m_layout == ValueGridKind::group ||
            (m_layout == ValueGridKind::detail && m_detailPane.mode() != AdvancedChartMode::forAllRecords));
}

// A snapshot of the current choice; later changes on the page do not reach it. The caller supplies
// okEnabled, which is passed through as it is.
ChartTextData VChartExpertDataPage::textData(bool okEnabled) const
{
    ChartTextData data;
    data.shownValueCount = getShownValueCount();
    data.advancedMode = getAdvancedMode();
    data.placementLevel = m_placementLevel;
    data.okEnabled = okEnabled;
    data.layout = m_layout;
    data.valueTitle = getValueTitleName();
    for (int index = 0; index < getOnChangeOfCount(); ++index)
        data.onChangeOf.push_back(getOnChangeOfName(index));
    data.shownValues = {data.valueTitle};
    // Only Advanced can show several values, so the single title is replaced by the name of each
    // one.
    if (m_layout == ValueGridKind::detail) {
        data.shownValues.clear();
        for (int index = 0; index < getShownValueCount(); ++index)
            data.shownValues.push_back(getShownValueName(index));
    }
    // Empty when the chart is placed once per report, as level 0 has no group.
    data.placementGroupField = groupName(m_placementLevel);
    return data;
}

} // namespace zentyr::ui
