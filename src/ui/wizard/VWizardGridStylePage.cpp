/*
 * Fills a list box with the grid styles, keeps the chosen one in m_style and paints its picture
 * beside the list. A change of selection sets m_style; showPreview then loads the matching bitmap
 * and invalidates the picture control, whose WM_DRAWITEM paints it. m_style outlives the list's
 * contents, so coming back to the page finds the same style selected. storeChoices applies the
 * style to the cross-tab description, and previousPage calls it itself because the page does not
 * store on Back.
 */
#include "ui/wizard/VWizardGridStylePage.h"

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "ui/grid-format/GridFormatMessages.h"
#include "ui/grid-format/VCrossTabGridFmtPage.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <algorithm>
#include <iterator>

namespace zentyr::ui {
namespace {

constexpr unsigned gridStyleHeaderPicture = 19324;
/// The text of style n is string firstGridStyleText + n, its picture bitmap firstGridStylePreview + n.
constexpr unsigned firstGridStyleText = static_cast<unsigned>(GridFormatText::gridStyle0);
constexpr unsigned firstGridStylePreview = 16844;

/// The styles in the list's order: "Original", the basic ones by name, then the others by name.
constexpr GridStyle listedStyles[] = {
    GridStyle::original,       GridStyle::basicBlue,   GridStyle::basicCommunityBlue, GridStyle::basicGold,
    GridStyle::basicGrayScale, GridStyle::basicIndigo, GridStyle::basicTeal,          GridStyle::basicTerraCotta,
    GridStyle::beachBlue,      GridStyle::blueJeans,   GridStyle::boarderOrange,      GridStyle::custom,
    GridStyle::dijon,          GridStyle::grapeGelato, GridStyle::honeyMustard,       GridStyle::oldPhotograph,
    GridStyle::sepia,          GridStyle::silverSage1, GridStyle::silverSage2,
};

} // namespace

VWizardGridStylePage::VWizardGridStylePage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardGridStylePageTemplate, idOf(gridStyleHeaderTitle), idOf(gridStyleHeaderSubtitle),
                        gridStyleHeaderPicture)
{}

BOOL VWizardGridStylePage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    // The four factors are the shares of the page's gain that go to a control's width, height,
    // left and top. With 100 pixels more width the list grows by 50 and the picture moves by 75,
    // which keeps it centred in the space beside the list.
    for (const int control : {wizardGridStylePreview, gridStyleCustomLabel})
        addControl(control, {0, 0, 0.75, 0.5});
    addControl(wizardGridStyleList, {0.5, 1, 0, 0});
    return TRUE;
}

bool VWizardGridStylePage::onSetActive()
{
    // Posted rather than sent, so that the sheet handles it after the activation has run its
    // course.
    PostMessageW(sheet()->handle(), PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    HWND list = GetDlgItem(handle(), wizardGridStyleList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // A row's number doubles as its index in listedStyles, so the list box must not sort its
    // entries.
    for (const GridStyle style : listedStyles)
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(loadString(firstGridStyleText + static_cast<unsigned>(style)).c_str()));
    SetFocus(list);
    // GridStyle::original gives row 0, GridStyle::custom row 11. LB_SETCURSEL sends no
    // LBN_SELCHANGE, hence the explicit showPreview below.
    const auto at = std::find(std::begin(listedStyles), std::end(listedStyles), m_style) - std::begin(listedStyles);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    showPreview();
    return VWizardChoicePage::onSetActive();
}

void VWizardGridStylePage::showPreview()
{
    HWND preview = GetDlgItem(handle(), wizardGridStylePreview);
    const bool custom = m_style == GridStyle::custom;
    ShowWindow(GetDlgItem(handle(), gridStyleCustomLabel), custom ? SW_SHOW : SW_HIDE);
    ShowWindow(preview, custom ? SW_HIDE : SW_SHOW);
    if (!custom)
        m_preview = BitmapHandle(
            LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(firstGridStylePreview + static_cast<unsigned>(m_style))));
    InvalidateRect(preview, nullptr, TRUE);
}

void VWizardGridStylePage::storeChoices()
{
    if (!sheet()->document())
        return;
    // This page object gets no window here; it serves to apply a style to the description, which
    // it reaches by pointer.
    VCrossTabGridFmtPage styles(nullptr);
    styles.setReportDefinition(sheet()->document()->getReportDefinition());
    styles.setDescription(&choices().crossTab);
    styles.setSelection(m_style);
    styles.applySelectedStyle();
}

LRESULT VWizardGridStylePage::previousPage()
{
    const VCrossTabDescription& crossTab = choices().crossTab;
    if (crossTab.rowGroups().empty() && crossTab.columnGroups().empty())
        return wizardCrossTabPageTemplate;
    storeChoices();
    return 0;
}

bool VWizardGridStylePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == wizardGridStyleList && HIWORD(wParam) == LBN_SELCHANGE) {
        // With no row selected this is LB_ERR (-1), and m_style keeps its value.
        const auto at = static_cast<int>(SendDlgItemMessageW(handle(), wizardGridStyleList, LB_GETCURSEL, 0, 0));
        if (at >= 0 && at < static_cast<int>(std::size(listedStyles)))
            m_style = listedStyles[at];
        showPreview();
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM && wParam == wizardGridStylePreview) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        BITMAP size{};
        // Without a bitmap nothing is painted, but the message still counts as handled.
        if (m_preview && GetObjectW(m_preview.get(), sizeof size, &size)) {
            const DcHandle memory(CreateCompatibleDC(item.hDC));
            HGDIOBJ previous = SelectObject(memory.get(), m_preview.get());
            StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
                       item.rcItem.bottom - item.rcItem.top, memory.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
            // A bitmap must not stay selected in a device context that is being deleted, and
            // m_preview has to be free for the next style's picture.
            SelectObject(memory.get(), previous);
        }
        result = TRUE;
        return true;
    }
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
