#include "ui/option-pages/VLayoutOptionsPage.h"

#include "model/NewObjectOptions.h"
#include "support/options/ReportViewOptions.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/resources/OptionPageIds.h"

#include <cmath>

namespace zentyr::ui {
namespace {

/// The grid size may lie between these, in twips.
constexpr std::int32_t smallestGrid = 15, largestGrid = 1440;
constexpr double thousandths = 1000.0;

/// The checks of the page and the values behind them.
struct LayoutCheck
{
    int id;
    bool VLayoutOptionsPage::* value;
};
constexpr LayoutCheck layoutChecks[] = {
    {layoutInsertDetailTitles, &VLayoutOptionsPage::insertDetailTitles},
    {layoutInsertGroupName, &VLayoutOptionsPage::insertGroupName},
    {layoutShowRulers, &VLayoutOptionsPage::showRulers},
    {layoutShowFieldView, &VLayoutOptionsPage::showFieldView},
    {layoutSnapToGrid, &VLayoutOptionsPage::snapToGrid},
    {layoutShowGrid, &VLayoutOptionsPage::showGrid},
    {layoutAddViewer, &VLayoutOptionsPage::addViewer},
    {layoutViewerStartup, &VLayoutOptionsPage::viewerStartup},
    {layoutPromptToAddViewer, &VLayoutOptionsPage::promptToAddViewer},
    {layoutShowHiddenSections, &VLayoutOptionsPage::showHiddenSections},
    {layoutShowPageBreaks, &VLayoutOptionsPage::showPageBreaks},
};

/// What a development environment's designer host alone offers.
constexpr int designerHostControls[] = {layoutDesignerCreationGroup, layoutAddViewer, layoutViewerStartup,
                                        layoutPromptToAddViewer, layoutShowFieldView};

float roundedToThousandths(double value)
{
    return static_cast<float>(std::trunc(value * thousandths + 0.5) / thousandths);
}

} // namespace

VLayoutOptionsPage::VLayoutOptionsPage(HostMode hostMode) : CSPropertyPage(layoutOptionsTemplate), m_hostMode(hostMode)
{}

float VLayoutOptionsPage::toUnit(std::int32_t twips, MeasurementUnit unit)
{
    return roundedToThousandths(static_cast<double>(twips) / twipsPerUnit(unit));
}

std::int32_t VLayoutOptionsPage::toTwips(float value, MeasurementUnit unit)
{
    return static_cast<std::int32_t>(std::trunc(twipsPerUnit(unit) * static_cast<double>(value) + 0.5));
}

void VLayoutOptionsPage::loadFromOptions(const ReportViewOptions& view, const NewObjectOptions& newObjects)
{
    unit = getMeasurementUnits();
    fieldDisplay = !view.showFields       ? FieldDisplay::formatSymbols
                   : view.showObjectNames ? FieldDisplay::objectNames
                                          : FieldDisplay::fieldNames;
    snapToGrid = view.snapToGrid;
    showGrid = view.gridVisibleInEditWindow;
    gridSize = toUnit(view.gridSize, unit);
    showRulers = view.showRulerInEditWindow;
    showHiddenSections = view.showHiddenSectionInEditWindow;
    showPageBreaks = view.showPageBreaksInWidePages;
    showFieldView = view.showFieldView;
    addViewer = view.addViewer;
    viewerStartup = view.setViewerStartupPage;
    promptToAddViewer = view.promptToAddViewer;
    insertDetailTitles = newObjects.insertHeadings;
    insertGroupName = newObjects.insertGroupName;
}

void VLayoutOptionsPage::saveToOptions(ReportViewOptions& view, NewObjectOptions& newObjects) const
{
    view.showFields = fieldDisplay != FieldDisplay::formatSymbols;
    view.showObjectNames = fieldDisplay == FieldDisplay::objectNames;
    view.snapToGrid = snapToGrid;
    view.gridVisibleInEditWindow = showGrid;
    view.gridSize = toTwips(gridSize, unit);
    view.showRulerInEditWindow = showRulers;
    view.showHiddenSectionInEditWindow = showHiddenSections;
    view.showPageBreaksInWidePages = showPageBreaks;
    view.showFieldView = showFieldView;
    view.addViewer = addViewer;
    view.setViewerStartupPage = viewerStartup;
    view.promptToAddViewer = promptToAddViewer;
    newObjects.insertHeadings = insertDetailTitles;
    newObjects.insertGroupName = insertGroupName;
}

Status VLayoutOptionsPage::doDataExchange(DataExchange& exchange)
{
    int display = static_cast<int>(fieldDisplay);
    RETURN_IF_ERROR(exchangeRadio(exchange, layoutShowFieldNames, display));
    if (exchange.saving())
        fieldDisplay = static_cast<FieldDisplay>(std::clamp(display, 0, 2));
    for (const LayoutCheck& check : layoutChecks) {
        int state = this->*check.value ? BST_CHECKED : BST_UNCHECKED;
        RETURN_IF_ERROR(exchangeCheck(exchange, check.id, state));
        this->*check.value = state == BST_CHECKED;
    }
    if (!exchange.saving()) {
        const StringId label = unit == MeasurementUnit::inches ? inchesLabel : centimetresLabel;
        SetDlgItemTextW(handle(), layoutGridUnit, fillTemplate(label, {}).value_or(std::wstring()).c_str());
    }
    float size = gridSize;
    RETURN_IF_ERROR(ddxFloat(exchange, layoutGridSize, size, true));
    if (exchange.saving()) {
        // As it will be kept: through twips and back.
        size = toUnit(toTwips(size, unit), unit);
        RETURN_IF_ERROR(ddvFloatRange(exchange, size, toUnit(smallestGrid, unit), toUnit(largestGrid, unit)));
        gridSize = size;
    }
    return Status::ok;
}

void VLayoutOptionsPage::enableStartupChoice()
{
    EnableWindow(GetDlgItem(handle(), layoutViewerStartup),
                 IsDlgButtonChecked(handle(), layoutAddViewer) == BST_CHECKED);
}

BOOL VLayoutOptionsPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    enableStartupChoice();
    if (m_hostMode == HostMode::other)
        for (int id : designerHostControls)
            ShowWindow(GetDlgItem(handle(), id), SW_HIDE);
    return result;
}

bool VLayoutOptionsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == layoutAddViewer && HIWORD(wParam) == BN_CLICKED)
        enableStartupChoice();
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
