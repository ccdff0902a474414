/*
 * Shows the report styles in a list box beside a picture of the selected one. The list index, the
 * style number and the index into `m_previews` are the same number, so the code passes it between
 * them without a lookup. Activating the page selects the stored style, a selection change swaps
 * the picture, and `storeChoices` puts the index back into the choices.
 */
#include "ui/wizard/VWizardReportStylePage.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/wizard/WizardInfo.h"
#include "framework/ResourceStrings.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned reportStyleHeaderPicture = 19331;
/// The picture of style n is bitmap firstStylePreview + n.
constexpr unsigned firstStylePreview = 30;

/// The styles in their number order.
constexpr StringId styleTexts[] = {
    standardStyle,      leadingBreakStyle,          trailingBreakStyle,          tableStyle,
    dropTableStyle,     executiveLeadingBreakStyle, executiveTrailingBreakStyle, shadingStyle,
    redBlueBorderStyle, maroonTealBoxStyle,
};

} // namespace

// Styles 0 to 9 load bitmaps 30 to 39. One that fails to load leaves an empty handle, and its
// style then shows no picture.
VWizardReportStylePage::VWizardReportStylePage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardReportStylePageTemplate, idOf(reportStyleHeaderTitle),
                        idOf(reportStyleHeaderSubtitle), reportStyleHeaderPicture)
{
    for (std::size_t style = 0; style < m_previews.size(); ++style)
        m_previews[style] = BitmapHandle(
            LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(firstStylePreview + static_cast<unsigned>(style))));
}

HBITMAP VWizardReportStylePage::previewOf(int style) const
{
    return style >= 0 && static_cast<std::size_t>(style) < m_previews.size() ? m_previews[style].get() : nullptr;
}

BOOL VWizardReportStylePage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    addControl(reportStyleList, {0.5, 1, 0, 0});
    for (const int control : {reportStylePreview, reportStylePreviewLabel})
        addControl(control, {0, 0, 0.5, 0});
    HWND list = GetDlgItem(handle(), reportStyleList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The strings must stay in the order of `styleTexts`: a sorting list box would break the match
    // between index and style number.
    for (const StringId text : styleTexts)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(idOf(text)).c_str()));
    return TRUE;
}

bool VWizardReportStylePage::onSetActive()
{
    PostMessageW(sheet()->handle(), PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    SendDlgItemMessageW(handle(), reportStyleList, LB_SETCURSEL, static_cast<WPARAM>(choices().style), 0);
    // Setting the selection from code sends no `LBN_SELCHANGE`, so the picture is updated by hand.
    showPreview();
    return VWizardChoicePage::onSetActive();
}

// Without a selection the list box answers `LB_ERR`, which is negative, and style 0 is taken.
int VWizardReportStylePage::selectedStyle() const
{
    const auto selected = static_cast<int>(SendDlgItemMessageW(handle(), reportStyleList, LB_GETCURSEL, 0, 0));
    return selected < 0 ? 0 : selected;
}

// The static control does not own the bitmap it is given. `m_previews` keeps it, so the pictures
// have to live as long as the control shows them, and the previous image that the message returns
// must not be deleted.
void VWizardReportStylePage::showPreview()
{
    SendDlgItemMessageW(handle(), reportStylePreview, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(previewOf(selectedStyle())));
}

void VWizardReportStylePage::storeChoices()
{
    choices().style = selectedStyle();
}

// Without a database or tables Back goes to the data source page, and without fields to the fields
// page, since the pages between depend on those choices. Otherwise 0 takes the neighbouring page.
LRESULT VWizardReportStylePage::previousPage()
{
    const DBDatabaseDefinition* database = sheet()->getDatabaseDefinition();
    if (!database || database->getTableCount() == 0)
        return dataSourceWizardTemplate;
    if (choices().getFields().empty())
        return fieldsPageTemplate;
    return 0;
}

bool VWizardReportStylePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == reportStyleList && HIWORD(wParam) == LBN_SELCHANGE) {
        showPreview();
        result = 0;
        return true;
    }
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
