#include "ui/chart-expert/VChartExpertDataOlapOptions.h"

#include "model/areas/RDSection.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/RDOlapGridObject.h"
#include "support/errors/ErrorChain.h"
#include "ui/chart-expert/ChartExpertIds.h"

namespace zentyr::ui {
namespace {

void addEntry(HWND combo, const std::wstring& text)
{
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

/// Selects the first entry that begins with the text, without regard to case; false when none does.
bool selectByPrefix(HWND combo, const std::wstring& text)
{
    return SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) !=
           CB_ERR;
}

} // namespace

VChartExpertDataOlapOptions::VChartExpertDataOlapOptions(ChartDataPaneOwner* owner)
    : VAnalysisExpertDataOptionsBase(chartOlapPaneTemplate, owner)
{}

void VChartExpertDataOlapOptions::initialise(RDReportObject* source, const RDValueGridDefinitionBase* existing,
                                             RDReportDefinition* report)
{
    setContext(report, existing);
    m_choices = {};
    const auto* previous = dynamic_cast<const RDOlapValueGridDefinition*>(existing);
    Status read = Status::notSupported;
    if (previous && previous->getGridObject()) {
        m_choices.chooseGrid(previous->getGridObject(), report);
        read = m_choices.initFromDefinition(*previous);
    } else {
        m_choices.chooseGrid(source, report);
        if (m_choices.grid()) {
            read = m_choices.readGrid();
            // The user is told once, as the expert opens, why the grid offers nothing.
            if (failed(read))
                ignoreStatus(showError(read));
        }
    }
    // A grid whose cube cannot be read offers no chart: the page shows its message in the pane's place.
    m_available = succeeded(read) && m_choices.hasRowsAndColumns();
    if (!m_available)
        return;
    if (const RDSection* section = m_choices.grid()->getSection())
        m_placementLevel = RDValueGridDefinitionBase::levelOf(section->getAreaPair());
    // The first level of the first dimension, until the user chooses.
    if (m_choices.firstLevelField().empty() && m_choices.levelFieldNames().size() > 1)
        m_choices.setFirstLevelField(m_choices.levelFieldNames()[1]);
}

bool VChartExpertDataOlapOptions::isComplete() const
{
    return m_available && m_choices.grid() && !m_choices.firstLevelField().empty();
}

Status VChartExpertDataOlapOptions::buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition)
{
    return m_choices.createDefinition(definition);
}

BOOL VChartExpertDataOlapOptions::onInitDialog()
{
    const BOOL result = VAnalysisExpertDataOptionsBase::onInitDialog();
    HWND first = GetDlgItem(handle(), chartOlapOnChangeOf);
    for (const std::wstring& name : m_choices.levelFieldNames())
        addEntry(first, name);
    // A chart on a level that the grid no longer shows keeps to its dimension, at the deepest level still offered.
    if (!selectByPrefix(first, m_choices.firstLevelField())) {
        const std::wstring kept = m_choices.lastFieldOfChartDimension();
        if (kept.empty() || !selectByPrefix(first, kept))
            SendMessageW(first, CB_SETCURSEL, 1, 0);
    }
    m_choices.setFirstLevelField(chosenText(chartOlapOnChangeOf));
    const std::wstring second = m_choices.secondLevelField();
    fillSecondList();
    if (!second.empty() && selectByPrefix(GetDlgItem(handle(), chartOlapSubdivided), second))
        m_choices.setSecondLevelField(second);
    CheckDlgButton(handle(), chartOlapEntireGrid, m_choices.axisFilterOption() ? BST_CHECKED : BST_UNCHECKED);
    // The members of the other dimensions are chosen with the grid's own slice, which the chart takes over.
    EnableWindow(GetDlgItem(handle(), chartOlapOtherDimensions), FALSE);
    enableLevelChoices();
    return result;
}

void VChartExpertDataOlapOptions::enableLevelChoices() const
{
    // A chart of the entire grid takes the grid's rows and columns as they stand: no level is chosen for it.
    const bool levels = IsDlgButtonChecked(handle(), chartOlapEntireGrid) != BST_CHECKED;
    for (const int id : {chartOlapOnChangeOf, chartOlapSubdivided})
        EnableWindow(GetDlgItem(handle(), id), levels);
}

std::wstring VChartExpertDataOlapOptions::chosenText(int id) const
{
    HWND combo = GetDlgItem(handle(), id);
    const auto selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0)), L'\0');
    text.resize(
        static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void VChartExpertDataOlapOptions::fillSecondList()
{
    HWND second = GetDlgItem(handle(), chartOlapSubdivided);
    SendMessageW(second, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : m_choices.secondListEntries())
        addEntry(second, name);
    SendMessageW(second, CB_SETCURSEL, 0, 0);
    m_choices.setSecondLevelField({});
}

bool VChartExpertDataOlapOptions::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == chartOlapOnChangeOf) {
        m_choices.setFirstLevelField(chosenText(chartOlapOnChangeOf));
        fillSecondList();
        updateSheetOk();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == chartOlapSubdivided) {
        const bool none = SendDlgItemMessageW(handle(), chartOlapSubdivided, CB_GETCURSEL, 0, 0) <= 0;
        m_choices.setSecondLevelField(none ? std::wstring() : chosenText(chartOlapSubdivided));
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == chartOlapEntireGrid) {
        m_choices.setAxisFilterOption(IsDlgButtonChecked(handle(), chartOlapEntireGrid) == BST_CHECKED);
        enableLevelChoices();
        result = 0;
        return true;
    }
    return VAnalysisExpertDataOptionsBase::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
