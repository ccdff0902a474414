/*
 * Keeps the pages, tabs and OK button in step over one shared chart style. setChartContext hands
 * the style to the pages; later a page reports changes through the owner interfaces, and the sheet
 * reorders the tabs and sets OK again. At OK the pages' values go into the style, automatic
 * defaults are laid over them, the data is checked against the kind, and the automatic titles are
 * remade last. The value grid does not go into the style; the sheet asks the Data page for it
 * through commit.
 */
#include "ui/chart-expert/VChartExpertSheet.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/errors/ErrorChain.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/chart-expert/VChartColorFormatExpertDialog.h"
#include "ui/chart-expert/VChartDataAndTypeDialog.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The sheet stores its pages and shows the first one.
constexpr UINT storeAndRestartMessage = 1562;

} // namespace

VChartExpertSheet::VChartExpertSheet(HWND parent)
    : CSPropertySheet(loadString(ChartSheetText::caption), parent),
      m_type(this),
      m_data(this),
      m_options(this),
      m_text(this)
{
    // All the tabs are added here, which matches the initial true of m_axesShown and
    // m_optionsShown; arrangePages relies on those flags.
    addPage(m_type);
    addPage(m_data);
    addPage(m_axes);
    addPage(m_options);
    addPage(m_text);
}

void VChartExpertSheet::setChartContext(RDReportObject* source, const RDValueGridDefinitionBase* existing,
                                        RDChartStyle* style, RDReportDefinition* report,
                                        RDCrossTabObject* crossTabOption, std::int32_t typeOption)
{
    m_newChart = existing == nullptr;
    m_style = style;
    if (style) {
        const ChartLook& look = style->look();
        m_openingKind = look.kind;
        m_openingSubtype = look.subtype;
        m_openingColour = look.graphColor;
        if (m_newChart)
            style->look().autoChartOptions = 1;
    }
    m_type.setStyle(style, typeOption);
    m_data.setContext(source, existing, style, report, crossTabOption);
    m_axes.setStyle(style);
    m_options.setStyle(style);
    m_text.setStyle(style, report);
    buildNumberFormatNames();
}

void VChartExpertSheet::buildNumberFormatNames()
{
    // The default name stays at a position where there is no graph, the sample call fails or the
    // sample is empty. Names and codes are matched by position, so both lists must keep the same
    // order.
    m_formatNames = defaultNumberFormatNames();
    DSChartInterface* charts = m_style && m_style->getGraph() ? DSChartInterface::instance() : nullptr;
    if (charts) {
        const auto codes = listedNumberFormatCodes();
        for (std::size_t at = 0; at < m_formatNames.size(); ++at)
            if (std::wstring sample; charts->formatSample(codes[at], sample) && !sample.empty())
                m_formatNames[at] = std::move(sample);
    }
    m_axes.setNumberFormatNames(m_formatNames);
    m_options.setNumberFormatNames(m_formatNames);
}

void VChartExpertSheet::fillNumberFormatList(HWND combo) const
{
    ui::fillNumberFormatList(combo, m_formatNames);
}

bool VChartExpertSheet::hasAxes() const
{
    const std::int32_t kind = m_style ? m_style->look().kind : ChartKind::bar;
    return kind != ChartKind::pie && kind != ChartKind::doughnut && kind != ChartKind::gantt &&
           kind != ChartKind::funnel;
}

void VChartExpertSheet::arrangePages()
{
    const auto remove = [&](CSPropertyPage& page) {
        if (pageIndex(page) >= 0)
            removePage(page);
    };
    // Text is taken out first and put back last so that it stays the final tab. With manual
    // options, a change from bar to pie turns Type, Data, Axes, Options, Text into Type, Data,
    // Options, Text.
    remove(m_text);
    if (m_style && m_style->look().autoChartOptions) {
        remove(m_options);
        remove(m_axes);
        m_axesShown = m_optionsShown = false;
    } else if (m_optionsShown) {
        if (m_axesShown && !hasAxes()) {
            remove(m_options);
            remove(m_axes);
            addPage(m_options);
            m_axesShown = false;
        } else if (!m_axesShown && hasAxes()) {
            // Options has to go before Axes is added, or Axes would land behind it.
            remove(m_options);
            addPage(m_axes);
            addPage(m_options);
            m_axesShown = true;
        }
    } else {
        // This is reached only after the automatic branch has removed both tabs, so m_axesShown is
        // already false for a kind without axes.
        if (hasAxes()) {
            addPage(m_axes);
            m_axesShown = true;
        }
        addPage(m_options);
        m_optionsShown = true;
    }
    addPage(m_text);
}

void VChartExpertSheet::refreshPages()
{
    m_type.reload();
    m_data.refreshLayouts();
    m_axes.setStyle(m_style);
    m_options.setStyle(m_style);
    m_text.reload();
    enableOkButton(m_data.isComplete());
    arrangePages();
}

void VChartExpertSheet::onInitDialog()
{
    CSPropertySheet::onInitDialog();
    refreshPages();
    enableOkButton(m_data.isComplete());
}

void VChartExpertSheet::enableOkButton(bool enabled)
{
    HWND ok = handle() ? GetDlgItem(handle(), IDOK) : nullptr;
    if (!ok)
        return;
    // A new chart has no data until its Data tab has been seen.
    EnableWindow(ok, enabled && !(m_newChart && !m_dataVisited));
}

bool VChartExpertSheet::isOkButtonEnabled() const
{
    if (!handle())
        return true;
    HWND ok = GetDlgItem(handle(), IDOK);
    return ok && IsWindowEnabled(ok);
}

void VChartExpertSheet::endSheet(INT_PTR result)
{
    if (!handle())
        return;
    // The press is posted, not sent, so the calling page's handler can return before the sheet
    // acts on it. A result other than IDOK presses Cancel.
    PostMessageW(handle(), PSM_PRESSBUTTON, result == IDOK ? PSBTN_OK : PSBTN_CANCEL, 0);
}

void VChartExpertSheet::chartTypeStored()
{
    m_data.refreshLayouts();
    enableOkButton(m_data.isComplete());
    arrangePages();
}

ChartTextData VChartExpertSheet::textData() const
{
    return m_data.textData(isOkButtonEnabled());
}

// With ask false no dialog opens, and data that does not fit passes only for a 3D chart with one
// on-change-of field: per-record data counts as 1 and passes, two fields otherwise count as 2 and
// fail. With ask true it must run after storePages, because choosing a type reloads the pages from
// the style.
bool VChartExpertSheet::checkDataForType(bool ask)
{
    if (!m_style)
        return true;
    ChartLook& look = m_style->look();
    const ChartDataLayout layout{m_data.getOnChangeOfCount(), m_data.getShownValueCount(),
                                 m_data.getAdvancedMode() == 1};
    ChartLayoutAdvice advice;
    if (ChartStyleRules::checkDataLayout(look, layout, advice))
        return true;
    // A chart of each record counts the records as its one on-change-of field, named by a field or not.
    if (!ask)
        return (layout.perRecord ? 1 : layout.conditions) == 1 && look.isThreeDChart();
    VChartDataAndTypeDialog question(handle());
    question.setRequirements(advice.conditions, advice.values, advice.allowsSecondCondition);
    if (question.doModal() != IDOK)
        return false;
    switch (question.choice()) {
    case VChartDataAndTypeDialog::Choice::continueAnyway: return true;
    case VChartDataAndTypeDialog::Choice::returnToExpert: return false;
    case VChartDataAndTypeDialog::Choice::chooseType: {
        // adjustKindToData gets the count in a variable that it may change. If three values are
        // shown and it comes back as 1, the loop removes index 2, then index 1, and stops; going
        // downwards keeps the remaining indexes valid. A negative count is treated as 0.
        std::int32_t values = layout.values;
        ChartStyleRules::adjustKindToData(look, layout.conditions, values);
        // The values that the chosen kind cannot show go, the last first.
        for (int count = m_data.getShownValueCount(); count > std::max(values, 0); --count)
            m_data.removeShownValue(count - 1);
        refreshPages();
        return true;
    }
    }
    return false;
}

void VChartExpertSheet::storePages()
{
    if (m_axes.handle()) {
        m_axes.readControls();
        m_axes.store();
    }
    if (m_options.handle())
        m_options.saveControls();
    // The Text page follows each edit in its own members, so store is enough and no controls are
    // read.
    if (m_text.handle())
        m_text.store();
    if (m_type.handle())
        m_type.saveControls();
}

bool VChartExpertSheet::onOk()
{
    storePages();
    if (!m_style)
        return true;
    ChartLook& look = m_style->look();
    m_typeChanged =
        look.kind != m_openingKind || look.subtype != m_openingSubtype || look.graphColor != m_openingColour;
    m_automaticOptions = look.autoChartOptions != 0;
    if (m_automaticOptions) {
        // The defaults go over what the pages have just stored, so they win while the options are
        // automatic.
        ChartStyleRules::applyKindDefaults(look);
        // A line of several series needs its legend to tell them apart.
        if (look.kind == ChartKind::line && !look.legendShown &&
            (m_data.getOnChangeOfCount() == 2 || m_data.getShownValueCount() >= 2))
            look.legendShown = 1;
    }
    if (!checkDataForType(true))
        return false;
    // Titles come after the check, which can change the kind and remove values that they are made
    // from.
    m_text.updateTitles();
    return true;
}

bool VChartExpertSheet::canFormatColours() const
{
    // The const_cast is needed because checkDataForType is not const; with ask false it returns
    // before it could open the dialog, remove values or refresh pages.
    return isOkButtonEnabled() && m_data.allowsColourHighlighting() &&
           const_cast<VChartExpertSheet*>(this)->checkDataForType(false);
}

void VChartExpertSheet::checkColourHighlighting()
{
    if (!m_style || !m_data.isComplete())
        return;
    std::unique_ptr<RDValueGridDefinitionBase> current;
    int level = 0;
    bool inHeader = true;
    if (succeeded(m_data.commit(current, level, inHeader)) && current)
        m_style->pruneHighlightingItems(*current);
}

void VChartExpertSheet::formatColours()
{
    if (!m_style)
        return;
    // The rules are made for the data as the Data tab describes it now.
    std::unique_ptr<RDValueGridDefinitionBase> current;
    int level = 0;
    bool inHeader = true;
    // A failed commit still opens the expert, with a null definition in place of anything partly
    // filled in.
    if (failed(m_data.commit(current, level, inHeader)))
        current.reset();
    openChartColorFormatExpert(*m_style, current.get(), handle());
}

Status VChartExpertSheet::commitData(std::unique_ptr<RDValueGridDefinitionBase>& definition, int& placementLevel,
                                     bool& inHeader)
{
    if (m_newChart && !m_dataVisited)
        return Status::notSupported;
    return m_data.commit(definition, placementLevel, inHeader);
}

bool VChartExpertSheet::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // onOk stands last in the condition so that it runs only for a click on OK. When it returns
    // false the message ends here and the sheet stays open; otherwise the base class handles the
    // click.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED && !onOk()) {
        result = 0;
        return true;
    }
    if (message == storeAndRestartMessage) {
        storePages();
        setActivePage(0);
        result = 0;
        return true;
    }
    return CSPropertySheet::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
