/*
 * Runs the wizard's chart step: a base page handles the radio buttons, samples, title and storing,
 * and two derived pages supply the combos, the default title and the value grid definition.
 * Activation refills the combos from the wizard's choices, derives the default title from them and
 * then shows or blanks the controls for the chosen type. Selections live in members as well as in
 * the combos, because the combos are blanked while no chart is chosen. On Next the wanted flag is
 * set before storeChoices runs, which makes the style first and then the definition that uses it.
 */
#include "ui/wizard/VWizardChartPage.h"

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/chart/ChartLook.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/chart-expert/ChartTypeSamples.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned chartHeaderPicture = 19326;
/// The line kind's plain subtype, the pie's single and multiple pies.
constexpr std::int32_t lineSubtype = 13;
constexpr std::int32_t singlePieSubtype = 31;
constexpr std::int32_t multiplePieSubtype = 32;
/// The samples beside the buttons, in pixels.
constexpr SIZE sampleSize{72, 48};

constexpr int standardCombos[] = {chartPageGroupCombo, chartPageSummaryCombo};
constexpr int crossTabCombos[] = {chartPageGroupCombo, chartPageSummaryCombo, chartPageSubdivisionCombo};

std::wstring fieldName(const RDFieldDefinition* field)
{
    return field ? field->getName() : std::wstring();
}

} // namespace

// VWizardChartPageBase

VWizardChartPageBase::VWizardChartPageBase(VWizardSheet& sheet, unsigned templateId)
    : VWizardChoicePage(&sheet, templateId, idOf(chartHeaderTitle), idOf(chartHeaderSubtitle), chartHeaderPicture)
{}

// Line and pie are told apart here; every other value, noChart included, gives a bar of subtype 0.
// severalSeries matters to the pie alone: 32 with it and 31 without, while a line stays 13 either
// way.
void VWizardChartPageBase::kindOfType(std::int32_t type, bool severalSeries, std::int32_t& kind, std::int32_t& subtype)
{
    switch (type) {
    case lineChart:
        kind = ChartKind::line;
        subtype = lineSubtype;
        return;
    case pieChart:
        kind = ChartKind::pie;
        subtype = severalSeries ? multiplePieSubtype : singlePieSubtype;
        return;
    default:
        kind = ChartKind::bar;
        subtype = 0;
        return;
    }
}

BOOL VWizardChartPageBase::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    addControl(chartPageTitleEdit, {1, 0, 0, 0});
    for (const int combo : combos())
        addControl(static_cast<unsigned>(combo), {1, 0, 0, 0});
    drawSamples();
    // The four radio ids must be consecutive and in the order of ChartType: noChart picks the
    // first, and pieChart, 3, the one three ids on, which is also the end of the range.
    // applyChartType and handleMessage rely on the same order.
    CheckRadioButton(handle(), chartPageNoChartRadio, chartPagePieRadio, chartPageNoChartRadio + m_chartType);
    applyChartType();
    return TRUE;
}

void VWizardChartPageBase::drawSamples()
{
    constexpr int pictures[] = {chartPageBarSample, chartPageLineSample, chartPagePieSample};
    for (std::size_t at = 0; at < m_samples.size(); ++at) {
        std::int32_t kind = 0, subtype = 0;
        // Position 0 becomes barChart, 1 lineChart and 2 pieChart, so pictures and m_samples must
        // keep that order. The samples show one series, which gives the pie sample subtype 31.
        kindOfType(static_cast<std::int32_t>(at) + barChart, false, kind, subtype);
        m_samples[at] = drawChartSample({kind, subtype, true}, sampleSize);
        SendDlgItemMessageW(handle(), pictures[at], STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(m_samples[at].get()));
    }
}

bool VWizardChartPageBase::onSetActive()
{
    CheckRadioButton(handle(), chartPageNoChartRadio, chartPagePieRadio, chartPageNoChartRadio + m_chartType);
    // The order matters: makeDefaultTitle reads the item data of the combos, so they are filled
    // before the title is made, and applyChartType then shows the title and the selections that
    // came out of both.
    fillCombos();
    updateDefaultTitle();
    applyChartType();
    return VWizardChoicePage::onSetActive();
}

void VWizardChartPageBase::applyChartType()
{
    // Set before any control is written: blanking the title below sends EN_CHANGE, and
    // handleMessage ignores it only while m_chartType is noChart. With the old type still in place
    // the user's title would be replaced by the empty text.
    m_chartType = noChart;
    for (int type = barChart; type <= pieChart; ++type)
        if (IsDlgButtonChecked(handle(), chartPageNoChartRadio + type) == BST_CHECKED)
            m_chartType = type;
    const bool charted = m_chartType != noChart;
    if (charted) {
        selectCombos();
        SetDlgItemTextW(handle(), chartPageTitleEdit, m_title.c_str());
    } else {
        // Blanking the combos does not lose the choice: the derived pages keep the selections in
        // members, and selectCombos brings them back when a chart type is chosen again.
        for (const int combo : combos())
            selectEntry(combo, -1);
        SetDlgItemTextW(handle(), chartPageTitleEdit, L"");
    }
    EnableWindow(GetDlgItem(handle(), chartPageTitleEdit), charted);
    for (const int combo : combos())
        EnableWindow(GetDlgItem(handle(), combo), charted);
}

// Follows the choices while m_title still equals the last default. If the default goes from A to
// B, a title A becomes B and a title X stays X. A user who types exactly the default text counts
// as not having typed a title.
void VWizardChartPageBase::updateDefaultTitle()
{
    const std::wstring made = makeDefaultTitle();
    if (m_title == m_defaultTitle)
        m_title = made;
    m_defaultTitle = made;
    if (m_chartType != noChart)
        SetDlgItemTextW(handle(), chartPageTitleEdit, m_title.c_str());
}

void VWizardChartPageBase::storeChoices()
{
    ChartWizardInfo& chart = *choices().chart;
    if (m_chartType == noChart) {
        chart.wanted = false;
        return;
    }
    // Next has set the flag in handleMessage and Cancel has cleared it, so a cancelled wizard
    // builds nothing here. On Back the flag has the value it held before, and while that is false
    // the chart is not stored.
    if (!chart.wanted)
        return;
    storeSelections();
    RDReportDefinition* report = sheet()->document() ? sheet()->document()->getReportDefinition() : nullptr;
    if (!chart.context) {
        // The style is made once and reused on later passes. Until createGraph has succeeded the
        // unique_ptr owns it, so a failure deletes it and leaves context null, with the choice
        // falling back to no chart.
        auto style = std::make_unique<RDChartStyle>(report);
        if (!report || failed(style->createGraph())) {
            chart.wanted = false;
            return;
        }
        // The choice holds the style without a use; the definition takes the first.
        chart.context = style.release();
    }
    ChartLook& look = chart.context->look();
    // Kind and subtype are written first, so that applyKindDefaults gets the look with the new
    // kind. The legend below is switched on after the defaults, so that they cannot overwrite it.
    kindOfType(m_chartType, chartsSeveralSeries(), look.kind, look.subtype);
    look.autoChartOptions = 1;
    ChartStyleRules::applyKindDefaults(look);
    chart.wanted = true;
    // A line of several series needs its legend to tell them apart.
    if (m_chartType == lineChart && chartsSeveralSeries())
        look.legendShown = 1;
    chart.context->applyToChartInterface();
    chart.context->refreshGraph();
    // A definition from an earlier pass is kept and repointed to the current style if it holds
    // another one, instead of being made anew. makeDefinition reads chart.context, so the style
    // has to be in the choice by now.
    if (!chart.definition && !makeDefinition()) {
        chart.wanted = false;
        return;
    }
    if (chart.definition->getStyle() != chart.context)
        chart.definition->setStyle(chart.context);
    setUpDefinition();
    const std::wstring typed = windowText(GetDlgItem(handle(), chartPageTitleEdit));
    look.title(ChartTitle::title) = typed;
    look.titleByDefault[static_cast<std::size_t>(ChartTitle::title)] = typed == m_defaultTitle;
}

bool VWizardChartPageBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Set before the call to the base class at the end, which runs storeChoices for the same
    // notification; storeChoices returns early while the flag is false.
    if (message == WM_NOTIFY && sheet() && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_WIZNEXT)
        choices().chart->wanted = m_chartType != noChart;
    if (message == WM_COMMAND) {
        const int control = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (control >= chartPageNoChartRadio && control <= chartPagePieRadio && notification == BN_CLICKED) {
            applyChartType();
            result = 0;
            return true;
        }
        if (control == chartPageTitleEdit && notification == EN_CHANGE) {
            if (m_chartType != noChart)
                m_title = windowText(GetDlgItem(handle(), chartPageTitleEdit));
            result = 0;
            return true;
        }
        const std::span<const int> all = combos();
        // CB_SETCURSEL sends no CBN_SELCHANGE, so comboChanged runs for the user's choices and not
        // for the page's own calls of selectEntry.
        if (notification == CBN_SELCHANGE && std::find(all.begin(), all.end(), control) != all.end()) {
            comboChanged(control);
            result = 0;
            return true;
        }
    }
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

void VWizardChartPageBase::selectEntry(int combo, int entry) const
{
    SendDlgItemMessageW(handle(), combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

int VWizardChartPageBase::selectedEntry(int combo) const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), combo, CB_GETCURSEL, 0, 0));
}

int VWizardChartPageBase::entryCount(int combo) const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), combo, CB_GETCOUNT, 0, 0));
}

int VWizardChartPageBase::dataOfEntry(int combo, int entry) const
{
    // Covers the -1 of a combo without a selection as well as a remembered entry beyond the
    // refilled list; callers test for a negative result instead of checking the range themselves.
    if (entry < 0 || entry >= entryCount(combo))
        return -1;
    COMBOBOXEXITEMW row{.mask = CBEIF_LPARAM, .iItem = entry};
    SendDlgItemMessageW(handle(), combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    return static_cast<int>(row.lParam);
}

void VWizardChartPageBase::addEntry(int combo, const std::wstring& text, int data) const
{
    std::wstring copy = text;
    COMBOBOXEXITEMW row{.mask = CBEIF_TEXT | CBEIF_LPARAM, .iItem = -1};
    row.pszText = copy.data();
    row.lParam = data;
    SendDlgItemMessageW(handle(), combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

void VWizardChartPageBase::emptyCombo(int combo) const
{
    SendDlgItemMessageW(handle(), combo, CB_RESETCONTENT, 0, 0);
}

// VWizardChartPage

VWizardChartPage::VWizardChartPage(VWizardSheet& sheet) : VWizardChartPageBase(sheet, wizardChartPageTemplate) {}

std::span<const int> VWizardChartPage::combos() const
{
    return standardCombos;
}

void VWizardChartPage::fillCombos()
{
    fillGroupCombo();
    fillSummaryCombo();
}

void VWizardChartPage::fillGroupCombo()
{
    emptyCombo(chartPageGroupCombo);
    const auto& groups = choices().groups;
    // The entry's data, not its position, says how many groups are charted. If the first group has
    // no chartable summary but the second has, the combo holds a single entry at position 0 with
    // data 1.
    if (!groups.empty() && groups[0]->hasChartableSummary())
        addEntry(chartPageGroupCombo, fieldName(groups[0]->getField()), 0);
    if (groups.size() >= 2 && groups[1]->hasChartableSummary())
        addEntry(chartPageGroupCombo,
                 formatMessageText(ChartDataText::groupAndGroup, fieldName(groups[0]->getField()),
                                   fieldName(groups[1]->getField())),
                 1);
    // Keeps the remembered position inside the refilled list: 1 with one entry left becomes 0. The
    // inner max keeps the upper bound at 0 for an empty combo, as std::clamp needs a bound that is
    // not below the lower one.
    m_groupSelection = std::clamp(m_groupSelection, 0, std::max(0, entryCount(chartPageGroupCombo) - 1));
    if (m_chartType != noChart)
        selectEntry(chartPageGroupCombo, m_groupSelection);
}

int VWizardChartPage::chosenGroups() const
{
    // Without a chart the combo shows no selection, so the remembered position stands in for it.
    const int entry = m_chartType != noChart ? selectedEntry(chartPageGroupCombo) : m_groupSelection;
    return dataOfEntry(chartPageGroupCombo, entry);
}

void VWizardChartPage::fillSummaryCombo()
{
    emptyCombo(chartPageSummaryCombo);
    const int group = chosenGroups();
    if (group < 0 || static_cast<std::size_t>(group) >= choices().groups.size())
        return;
    const auto& summaries = choices().groups[static_cast<std::size_t>(group)]->summaries;
    // Summaries that cannot be charted are skipped, so positions and indexes drift apart: with 0
    // and 2 chartable, entry 1 carries data 2. Read the index through dataOfEntry.
    for (std::size_t at = 0; at < summaries.size(); ++at)
        if (summaries[at]->isChartable())
            addEntry(chartPageSummaryCombo, summaries[at]->getDisplayText(), static_cast<int>(at));
    m_summarySelection = std::clamp(m_summarySelection, 0, std::max(0, entryCount(chartPageSummaryCombo) - 1));
    if (m_chartType != noChart)
        selectEntry(chartPageSummaryCombo, m_summarySelection);
}

void VWizardChartPage::selectCombos()
{
    selectEntry(chartPageGroupCombo, entryCount(chartPageGroupCombo) ? m_groupSelection : -1);
    selectEntry(chartPageSummaryCombo, entryCount(chartPageSummaryCombo) ? m_summarySelection : -1);
}

void VWizardChartPage::comboChanged(int combo)
{
    if (combo == chartPageGroupCombo) {
        m_groupSelection = std::max(0, selectedEntry(chartPageGroupCombo));
        fillSummaryCombo();
    } else {
        m_summarySelection = std::max(0, selectedEntry(chartPageSummaryCombo));
    }
    updateDefaultTitle();
}

std::wstring VWizardChartPage::makeDefaultTitle() const
{
    // Goes by the remembered positions rather than the live selections, so the default title can
    // be made while the combos are blank.
    const int group = dataOfEntry(chartPageGroupCombo, m_groupSelection);
    const int summary = dataOfEntry(chartPageSummaryCombo, m_summarySelection);
    const auto& groups = choices().groups;
    if (group < 0 || summary < 0 || groups.empty())
        return {};
    const auto& summaries = groups[static_cast<std::size_t>(group)]->summaries;
    if (static_cast<std::size_t>(summary) >= summaries.size())
        return {};
    std::wstring groupText = fieldName(groups[0]->getField());
    if (group == 1) {
        const std::wstring second = fieldName(groups[1]->getField());
        if (!second.empty())
            groupText = formatMessageText(ChartText::joinedWithAnd, groupText, second);
    }
    return formatMessageText(ChartText::joinedWithSlash, summaries[static_cast<std::size_t>(summary)]->getDisplayText(),
                             groupText);
}

bool VWizardChartPage::chartsSeveralSeries() const
{
    return chosenGroups() == 1;
}

void VWizardChartPage::storeSelections()
{
    ChartWizardInfo& chart = *choices().chart;
    chart.baseGroup = 0;
    // The max turns the -1 of a missing selection into 0 before the cast; without it the unsigned
    // 16-bit value would be 65535.
    chart.group = static_cast<std::uint16_t>(std::max(0, chosenGroups()));
    chart.summary = static_cast<std::uint16_t>(
        std::max(0, dataOfEntry(chartPageSummaryCombo, selectedEntry(chartPageSummaryCombo))));
}

bool VWizardChartPage::makeDefinition()
{
    RDReportDefinition* report = sheet()->document()->getReportDefinition();
    choices().chart->definition = std::make_unique<RDChartDefinition>(
        report, std::make_unique<RDGroupValueGridDefinition>(report), choices().chart->context);
    return true;
}

// VWizardCrossTabChartPage

VWizardCrossTabChartPage::VWizardCrossTabChartPage(VWizardSheet& sheet)
    : VWizardChartPageBase(sheet, wizardCrossTabChartPageTemplate)
{}

std::span<const int> VWizardCrossTabChartPage::combos() const
{
    return crossTabCombos;
}

bool VWizardCrossTabChartPage::hasRows() const
{
    return !choices().crossTab.rowGroups().empty();
}

bool VWizardCrossTabChartPage::hasColumns() const
{
    return !choices().crossTab.columnGroups().empty();
}

std::wstring VWizardCrossTabChartPage::groupName(bool row, std::size_t index) const
{
    const VCrossTabDescription::Groups& groups =
        row ? choices().crossTab.rowGroups() : choices().crossTab.columnGroups();
    return index < groups.size() ? fieldName(groups[index]->groupOptions.getConditionField()) : std::wstring();
}

void VWizardCrossTabChartPage::fillCombos()
{
    // Comes first, because it corrects m_mode and m_subdivided to the groups that exist, and the
    // subdivision combo is built from both.
    fillChangeCombo();
    fillSummaryCombo();
    fillSubdivisionCombo();
}

void VWizardCrossTabChartPage::fillChangeCombo()
{
    emptyCombo(chartPageGroupCombo);
    const VCrossTabDescription& crossTab = choices().crossTab;
    // A mode kept from an earlier visit is adapted to the groups: without rows it becomes
    // byColumn, without columns byRow. Subdividing needs two groups in all, from one side or from
    // both.
    if (!hasRows())
        m_mode = byColumn;
    if (!hasColumns())
        m_mode = byRow;
    if (crossTab.rowGroups().size() + crossTab.columnGroups().size() < 2)
        m_subdivided = false;
    if (hasRows() && hasColumns()) {
        // Entry 0 is the column field and entry 1 the row field, the opposite of Mode's numbers
        // byRow 0 and byColumn 1; comboChanged translates between them.
        addEntry(chartPageGroupCombo, groupName(false, 0), 0);
        addEntry(chartPageGroupCombo, groupName(true, 0), 1);
        m_groupSelection = onRowField() ? 1 : 0;
    } else if (hasRows() || hasColumns()) {
        addEntry(chartPageGroupCombo, groupName(hasRows(), 0), 0);
        m_groupSelection = 0;
    }
    if (m_chartType != noChart)
        selectEntry(chartPageGroupCombo, entryCount(chartPageGroupCombo) ? m_groupSelection : -1);
}

void VWizardCrossTabChartPage::fillSubdivisionCombo()
{
    emptyCombo(chartPageSubdivisionCombo);
    if (!hasRows() && !hasColumns())
        return;
    // Entry 0 is no subdivision. With rows and columns the other side's first field follows as
    // entry 1, and the charted side's second field takes the next free place: entry 2 with both
    // sides, entry 1 with one. comboChanged goes by these positions, not by the item data.
    addEntry(chartPageSubdivisionCombo, loadString(ChartDataText::none), -1);
    const VCrossTabDescription& crossTab = choices().crossTab;
    const bool both = hasRows() && hasColumns();
    if (!both)
        m_mode = hasRows() ? byRow : byColumn;
    const bool row = onRowField();
    if (both)
        addEntry(chartPageSubdivisionCombo, groupName(!row, 0), 0);
    if ((row ? crossTab.rowGroups() : crossTab.columnGroups()).size() >= 2)
        addEntry(chartPageSubdivisionCombo, groupName(row, 1), 1);
    // Two row groups and no columns give two entries, so a subdivided chart selects entry 2 - 1 =
    // 1, the second row field. With a column group as well and m_mode byRow there are three
    // entries, and it selects 2.
    if (!m_subdivided)
        m_subdivisionSelection = 0;
    else if (both && (m_mode == byRowThenColumn || m_mode == byColumnThenRow))
        m_subdivisionSelection = 1;
    else
        m_subdivisionSelection = entryCount(chartPageSubdivisionCombo) - 1;
    if (m_chartType != noChart)
        selectEntry(chartPageSubdivisionCombo, m_subdivisionSelection);
}

void VWizardCrossTabChartPage::fillSummaryCombo()
{
    emptyCombo(chartPageSummaryCombo);
    const VCrossTabDescription::Summaries& summaries = choices().crossTab.summarizedFields();
    for (std::size_t at = 0; at < summaries.size(); ++at) {
        const SummarizedFieldValues values = summaries[at]->values();
        const SummaryWizardInfo summary(values.field, values.operation, values.secondField, values.parameter);
        if (summary.isChartable())
            addEntry(chartPageSummaryCombo, summary.getDisplayText(), static_cast<int>(at));
    }
    m_summarySelection = std::clamp(m_summarySelection, 0, std::max(0, entryCount(chartPageSummaryCombo) - 1));
    if (m_chartType != noChart)
        selectEntry(chartPageSummaryCombo, entryCount(chartPageSummaryCombo) ? m_summarySelection : -1);
}

void VWizardCrossTabChartPage::selectCombos()
{
    selectEntry(chartPageGroupCombo, entryCount(chartPageGroupCombo) ? m_groupSelection : -1);
    selectEntry(chartPageSummaryCombo, entryCount(chartPageSummaryCombo) ? m_summarySelection : -1);
    selectEntry(chartPageSubdivisionCombo, entryCount(chartPageSubdivisionCombo) ? m_subdivisionSelection : -1);
}

void VWizardCrossTabChartPage::comboChanged(int combo)
{
    const bool both = hasRows() && hasColumns();
    if (combo == chartPageGroupCombo) {
        m_groupSelection = std::max(0, selectedEntry(chartPageGroupCombo));
        if (both) {
            m_mode = m_groupSelection == 1 ? byRow : byColumn;
            m_subdivided = false;
        }
        fillSubdivisionCombo();
    } else if (combo == chartPageSubdivisionCombo) {
        const int chosen = std::max(0, selectedEntry(chartPageSubdivisionCombo));
        m_subdivisionSelection = chosen;
        const bool row = onRowField();
        m_subdivided = chosen != 0;
        // The charted side stays the same and the subdivision changes. From byColumn with both
        // sides, entry 1 gives byColumnThenRow; entry 2, the second column field, gives byColumn
        // with m_subdivided set; entry 0 gives byColumn with it cleared.
        if (both && chosen == 1)
            m_mode = row ? byRowThenColumn : byColumnThenRow;
        else
            m_mode = row ? byRow : byColumn;
    } else {
        m_summarySelection = std::max(0, selectedEntry(chartPageSummaryCombo));
    }
    updateDefaultTitle();
}

std::wstring VWizardCrossTabChartPage::makeDefaultTitle() const
{
    const int summary = dataOfEntry(chartPageSummaryCombo, m_summarySelection);
    const VCrossTabDescription::Summaries& summaries = choices().crossTab.summarizedFields();
    if (summary < 0 || static_cast<std::size_t>(summary) >= summaries.size() || (!hasRows() && !hasColumns()))
        return {};
    const SummarizedFieldValues values = summaries[static_cast<std::size_t>(summary)]->values();
    const SummaryWizardInfo chosen(values.field, values.operation, values.secondField, values.parameter);
    std::wstring groupText = groupName(onRowField(), 0);
    if (m_subdivided) {
        // The subdivision's entry names its field.
        const int entry = m_subdivisionSelection;
        std::wstring subdivision;
        if (entry > 0 && entry < entryCount(chartPageSubdivisionCombo)) {
            wchar_t text[256] = {};
            COMBOBOXEXITEMW row{.mask = CBEIF_TEXT, .iItem = entry, .pszText = text, .cchTextMax = 256};
            SendDlgItemMessageW(handle(), chartPageSubdivisionCombo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
            subdivision = text;
        }
        if (subdivision.empty())
            return defaultTitle(); // the title is left as it is
        groupText = formatMessageText(ChartText::joinedWithAnd, groupText, subdivision);
    }
    return formatMessageText(ChartText::joinedWithSlash, chosen.getDisplayText(), groupText);
}

bool VWizardCrossTabChartPage::makeDefinition()
{
    RDReportDefinition* report = sheet()->document()->getReportDefinition();
    choices().chart->definition = std::make_unique<RDChartDefinition>(
        report, std::make_unique<RDCrossTabValueGridDefinition>(report, nullptr, 0, m_mode, m_subdivided),
        choices().chart->context);
    return true;
}

void VWizardCrossTabChartPage::setUpDefinition()
{
    // Leaves a definition without a cross-tab grid alone. Otherwise all three values are written
    // again, because a reused definition still holds those of an earlier pass and makeDefinition
    // does not pass on the chosen summary.
    RDValueGridDefinitionBase* grid = choices().chart->definition->getValueGridDefinition();
    RDCrossTabValueGridDefinition* values = grid ? grid->asCrossTabValues() : nullptr;
    if (!values)
        return;
    values->setSummaryIndex(static_cast<std::uint16_t>(
        std::max(0, dataOfEntry(chartPageSummaryCombo, selectedEntry(chartPageSummaryCombo)))));
    values->setStoredLayout(m_mode);
    values->setMultiGroup(m_subdivided);
}

} // namespace zentyr::ui
