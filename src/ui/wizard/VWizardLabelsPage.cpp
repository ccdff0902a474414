/*
 * Edits the margins and label layout of the wizard's choices through eight length boxes, a type
 * list and two direction buttons. lengthOf() ties a box to its value in the choices, both for
 * showing and for writing. Choosing a type replaces margins and layout and shows them all again,
 * while a box writes its one length as it loses the focus. Both ways end in computeCounts(), which
 * reads the choices and not the boxes. The direction waits in its buttons until storeChoices().
 */
#include "ui/wizard/VWizardLabelsPage.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/LabelLayoutCounts.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned labelsHeaderPicture = 19330;
/// Lengths are shown with this many decimals of the unit.
constexpr int lengthDecimals = 3;

/// The boxes of lengths, in the order of the page's edits.
constexpr int lengthBoxes[] = {labelsTopEdit,           labelsBottomEdit,      labelsLeftEdit,  labelsRightEdit,
                               labelsHorizontalGapEdit, labelsVerticalGapEdit, labelsWidthEdit, labelsHeightEdit};
constexpr int unitLabels[] = {labelsUnit1, labelsUnit2, labelsUnit3, labelsUnit4,
                              labelsUnit5, labelsUnit6, labelsUnit7, labelsUnit8};

/// The margins of the choices are left, top, right and bottom.
enum MarginSide { leftSide = 0, topSide = 1, rightSide = 2, bottomSide = 3 };

} // namespace

VWizardLabelsPage::VWizardLabelsPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardLabelsPageTemplate, idOf(labelsHeaderTitle), idOf(labelsHeaderSubtitle),
                        labelsHeaderPicture)
{}

// Returns a reference into the choices, so lengthTyped() can assign through it. An id that is not
// listed falls to the label height, so callers must pass one of lengthBoxes.
Twips& VWizardLabelsPage::lengthOf(int box) const
{
    WizardInfo& info = choices();
    switch (box) {
    case labelsTopEdit: return info.margins[topSide];
    case labelsBottomEdit: return info.margins[bottomSide];
    case labelsLeftEdit: return info.margins[leftSide];
    case labelsRightEdit: return info.margins[rightSide];
    case labelsHorizontalGapEdit: return info.labelLayout.horizontalGap;
    case labelsVerticalGapEdit: return info.labelLayout.verticalGap;
    case labelsWidthEdit: return info.labelLayout.detailWidth;
    default: return info.labelLayout.detailHeight;
    }
}

BOOL VWizardLabelsPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    // The page keeps its layout in the middle as it grows.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        layout().add(child, {0, 0, 0.5, 0.5}, true);
    const bool inches = getMeasurementUnits() == MeasurementUnit::inches;
    // An edit, its id in lengthBoxes and its unit label share one position, so the arrays must
    // keep the same order. An edit that could not be attached has no window, and showValues()
    // passes over it.
    for (std::size_t at = 0; at < m_edits.size(); ++at) {
        if (succeeded(m_edits[at].subclassItem(page, lengthBoxes[at])))
            m_edits[at].m_unit = inches ? inchesUnit : 0;
    }
    const std::wstring unit = loadString(idOf(inches ? inchesLabel : centimetresLabel));
    for (const int label : unitLabels)
        SetDlgItemTextW(page, label, unit.c_str());
    HWND combo = GetDlgItem(page, labelsTypeCombo);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(idOf(userDefinedLabel)).c_str()));
    // Without a labels file only the user's own label is offered.
    ignoreStatus(loadMailingLabelTypes(m_types));
    for (const VMailingLabelType& type : m_types)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.displayName.c_str()));
    // Entry 0 is the user's own label, so a type stands one entry below its place in m_types: a
    // match at index 2 selects entry 3. Name and description must both agree, and a layout without
    // a name stays at entry 0.
    const RDReportKindLayout& layout = choices().labelLayout;
    int selected = 0;
    for (std::size_t at = 0; at < m_types.size(); ++at)
        if (!layout.labelName.empty() && m_types[at].settings.labelName == layout.labelName &&
            m_types[at].settings.labelDescription == layout.labelDescription)
            selected = static_cast<int>(at) + 1;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    computeCounts();
    return TRUE;
}

bool VWizardLabelsPage::onSetActive()
{
    showValues();
    return VWizardChoicePage::onSetActive();
}

// Sets the direction buttons from the choices as well, so a direction clicked since the last
// storeChoices() is lost here.
void VWizardLabelsPage::showValues()
{
    for (std::size_t at = 0; at < m_edits.size(); ++at)
        if (m_edits[at].handle())
            m_edits[at].setTwips(std::max<Twips>(0, lengthOf(lengthBoxes[at])), lengthDecimals);
    const bool downFirst = choices().labelLayout.direction == PrintingDirection::downThenAcross;
    CheckRadioButton(handle(), labelsAcrossRadio, labelsDownRadio, downFirst ? labelsDownRadio : labelsAcrossRadio);
    computeCounts();
}

// Negative margins count as 0, as the boxes show them, but the choices keep their own values. The
// margins are copied by name because the choices hold them as left, top, right, bottom.
void VWizardLabelsPage::computeCounts()
{
    const WizardInfo& info = choices();
    RDReportDefinition& report = *sheet()->document()->getReportDefinition();
    PageMargins margins;
    margins.left = std::max<Twips>(0, info.margins[leftSide]);
    margins.top = std::max<Twips>(0, info.margins[topSide]);
    margins.right = std::max<Twips>(0, info.margins[rightSide]);
    margins.bottom = std::max<Twips>(0, info.margins[bottomSide]);
    const LabelLayout label{info.labelLayout.detailWidth, info.labelLayout.detailHeight, info.labelLayout.horizontalGap,
                            info.labelLayout.verticalGap};
    SetDlgItemInt(handle(), labelsAcrossCount, countLabelsAcross(report, margins, label), FALSE);
    SetDlgItemInt(handle(), labelsDownCount, countLabelsDown(report, margins, label, true), FALSE);
}

// Entry 0 changes nothing, so the user's own label starts from the lengths already shown; CB_ERR
// is turned away by the same test. Entry 3 takes m_types[2].
void VWizardLabelsPage::chooseType(int entry)
{
    if (entry <= 0 || entry > static_cast<int>(m_types.size()))
        return;
    const VMailingLabelType& type = m_types[static_cast<std::size_t>(entry) - 1];
    WizardInfo& info = choices();
    info.margins[leftSide] = type.rectangle.left;
    info.margins[topSide] = type.rectangle.top;
    info.margins[rightSide] = type.rectangle.right;
    info.margins[bottomSide] = type.rectangle.bottom;
    // The whole layout of the type, its printing direction with it.
    info.labelLayout = type.settings;
    showValues();
}

// Called for whichever control reports EN_KILLFOCUS, so ids that are not length boxes are dropped
// first. Text that gives no length is stored as 0.
void VWizardLabelsPage::lengthTyped(int box)
{
    const auto found = std::find(std::begin(lengthBoxes), std::end(lengthBoxes), box);
    if (found == std::end(lengthBoxes))
        return;
    std::int32_t twips = 0;
    if (!m_edits[static_cast<std::size_t>(found - std::begin(lengthBoxes))].getTwips(twips))
        twips = 0;
    lengthOf(box) = twips;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so chooseType() does not run and the typed length
    // stays.
    SendDlgItemMessageW(handle(), labelsTypeCombo, CB_SETCURSEL, 0, 0);
    // Only the counts are renewed: showValues() would also put the direction buttons back to the
    // stored direction.
    computeCounts();
}

// The lengths are in the choices already; what remains is the direction and, for entry 0, dropping
// the name that an earlier chosen type left in the layout. With the name gone, onInitDialog()
// selects entry 0 for this layout.
void VWizardLabelsPage::storeChoices()
{
    WizardInfo& info = choices();
    info.labelLayout.direction = IsDlgButtonChecked(handle(), labelsDownRadio) == BST_CHECKED
                                     ? PrintingDirection::downThenAcross
                                     : PrintingDirection::acrossThenDown;
    // A label of the user's own has no type's name.
    if (SendDlgItemMessageW(handle(), labelsTypeCombo, CB_GETCURSEL, 0, 0) == 0) {
        info.labelLayout.labelName.clear();
        info.labelLayout.labelDescription.clear();
    }
}

// Without a database or with no tables in it, Back jumps to the data source page by its template
// id; 0 keeps the sheet's own order.
LRESULT VWizardLabelsPage::previousPage()
{
    const DBDatabaseDefinition* database = sheet()->getDatabaseDefinition();
    if (!database || database->getTableCount() == 0)
        return dataSourceWizardTemplate;
    return 0;
}

bool VWizardLabelsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int control = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (control == labelsTypeCombo && notification == CBN_SELCHANGE) {
            chooseType(static_cast<int>(SendDlgItemMessageW(handle(), labelsTypeCombo, CB_GETCURSEL, 0, 0)));
            result = 0;
            return true;
        }
        // The message still goes on to the base class after the length is taken.
        if (notification == EN_KILLFOCUS)
            lengthTyped(control);
    }
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
