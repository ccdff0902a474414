/*
 * Carries the layout settings between two option groups and the page's controls by way of two
 * binding tables, one for each group. The constructor and `loadFromOptions` fill the bound values,
 * `doDataExchange` moves them to and from the controls, and `saveToOptions` applies them to the
 * groups it is handed. The unit label beside the grid size and the enabling of the startup-page
 * box are handled outside the tables.
 */
#include "ui/option-pages/VLayoutOptionsPage.h"

#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/OptionPageIds.h"

namespace zentyr::ui {
namespace {

/// The grid size may lie between these, in twips.
constexpr BindingLimits gridSizes{.lowest = 15, .highest = 1440};

/// Two switches of the view options make the three choices of the field display.
FieldDisplay fieldDisplayOf(const ReportViewOptions& view)
{
    // `showFields` is tested first, so while it is off `showObjectNames` has no effect.
    return !view.showFields       ? FieldDisplay::formatSymbols
           : view.showObjectNames ? FieldDisplay::objectNames
                                  : FieldDisplay::fieldNames;
}

// Writes both switches whatever the choice. A group loaded with `showFields` off and
// `showObjectNames` on shows as `formatSymbols`, and comes back with both off.
void setFieldDisplay(ReportViewOptions& view, FieldDisplay display)
{
    view.showFields = display != FieldDisplay::formatSymbols;
    view.showObjectNames = display == FieldDisplay::objectNames;
}

using View = ReportViewOptions;
// The radio row goes through the two functions above because its value is spread over two
// switches; the other rows bind one member each.
constexpr ControlBinding<View> viewRows[] = {
    {layoutShowFieldNames, ControlKind::radio, bound<View, &fieldDisplayOf, &setFieldDisplay>},
    {layoutShowRulers, ControlKind::check, bound<View, &View::showRulerInEditWindow>},
    {layoutShowFieldView, ControlKind::check, bound<View, &View::showFieldView>},
    {layoutSnapToGrid, ControlKind::check, bound<View, &View::snapToGrid>},
    {layoutShowGrid, ControlKind::check, bound<View, &View::gridVisibleInEditWindow>},
    {layoutAddViewer, ControlKind::check, bound<View, &View::addViewer>},
    {layoutViewerStartup, ControlKind::check, bound<View, &View::setViewerStartupPage>},
    {layoutPromptToAddViewer, ControlKind::check, bound<View, &View::promptToAddViewer>},
    {layoutShowHiddenSections, ControlKind::check, bound<View, &View::showHiddenSectionInEditWindow>},
    {layoutShowPageBreaks, ControlKind::check, bound<View, &View::showPageBreaksInWidePages>},
    {layoutGridSize, ControlKind::length, bound<View, &View::gridSize>, gridSizes},
};

constexpr ControlBinding<NewObjectOptions> newObjectRows[] = {
    {layoutInsertDetailTitles, ControlKind::check, bound<NewObjectOptions, &NewObjectOptions::insertHeadings>},
    {layoutInsertGroupName, ControlKind::check, bound<NewObjectOptions, &NewObjectOptions::insertGroupName>},
};

/// What a development environment's designer host alone offers.
constexpr int designerHostControls[] = {layoutDesignerCreationGroup, layoutAddViewer, layoutViewerStartup,
                                        layoutPromptToAddViewer, layoutShowFieldView};

} // namespace

VLayoutOptionsPage::VLayoutOptionsPage(HostMode hostMode)
    : CSPropertyPage(layoutOptionsTemplate), m_hostMode(hostMode), m_view(viewRows), m_newObjects(newObjectRows)
{
    // Default-constructed groups give the controls values before the sheet loads the real ones.
    loadFromOptions(ReportViewOptions(), NewObjectOptions());
}

void VLayoutOptionsPage::loadFromOptions(const ReportViewOptions& view, const NewObjectOptions& newObjects)
{
    m_view.load(view);
    m_newObjects.load(newObjects);
}

void VLayoutOptionsPage::saveToOptions(ReportViewOptions& view, NewObjectOptions& newObjects) const
{
    m_view.applyTo(view);
    m_newObjects.applyTo(newObjects);
}

Status VLayoutOptionsPage::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_newObjects.exchange(exchange));
    // The label is needed only when the controls are being filled. If the text cannot be made, the
    // label is left empty.
    if (!exchange.saving()) {
        const StringId label = m_view.unit() == MeasurementUnit::inches ? inchesLabel : centimetresLabel;
        SetDlgItemTextW(handle(), layoutGridUnit, fillTemplate(label, {}).value_or(std::wstring()).c_str());
    }
    return m_view.exchange(exchange);
}

void VLayoutOptionsPage::enableStartupChoice()
{
    // Reads the check box in the window, not the bound value, so a click counts at once.
    enable(handle(), layoutViewerStartup, isChecked(handle(), layoutAddViewer));
}

BOOL VLayoutOptionsPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    enableStartupChoice();
    // The controls are hidden, not destroyed: `viewRows` still binds the four check boxes among
    // them, and their options still take part in loading and saving.
    if (m_hostMode == HostMode::other)
        for (int id : designerHostControls)
            ShowWindow(GetDlgItem(handle(), id), SW_HIDE);
    return result;
}

bool VLayoutOptionsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The low word of `wParam` is the control's id and the high word its notification. The click
    // is passed on to the base class as well.
    if (message == WM_COMMAND && LOWORD(wParam) == layoutAddViewer && HIWORD(wParam) == BN_CLICKED)
        enableStartupChoice();
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
