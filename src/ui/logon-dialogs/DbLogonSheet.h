// The logon sheet: a wizard whose pages a database driver describes with property records (LogonRecords.h). Each
// record of the editable collection that has a "PropInfo_Tab" becomes a tab page of labelled controls, one that has a
// "PropInfo_AdvanceTab" the advanced page, a list of names and values. While the sheet is open the driver answers the
// user's actions with updates: show, hide, enable, fill, select, replace a page's contents, switch pages. Finish
// copies the edited records back into the logon source; Cancel leaves it as it was.
//
//     DbLogonSheet sheet(source, lastFolder, owner);
//     if (sheet.doModal() == IDOK) ... the source's properties hold what the user entered; sheet.browseFolder() ...
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"
#include "ui/dialogs/CSPropertySheetEx.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

class DbLogonTabPage;
class DbLogonAdvancePage;

class DbLogonSheet : public CSPropertySheetEx
{
public:
    /// What `doModal` gives when there is nothing to show.
    static constexpr INT_PTR nothingToShow = 3;
    static constexpr std::size_t mostTabPages = 8;

    DbLogonSheet(IQELogonSource* source, std::wstring folder, HWND parent = nullptr);
    ~DbLogonSheet() override;

    /// IDOK when the user finished and the records went back to the source, IDCANCEL when the user cancelled,
    /// `nothingToShow`, or the failure of the source's getEditableProperties.
    INT_PTR doModal();

    /// The folder that the browse controls of every page share; what the user last browsed to.
    const std::wstring& browseFolder() const { return m_browseFolder; }
    std::wstring& browseFolder() { return m_browseFolder; }

    /// Asks the driver under the wait cursor; `answer` is whatever came back, also nothing.
    void sendRequest(std::uint32_t handlerId, std::wstring_view message, ComPtr<IQEProperties>& answer);
    /// Acts on the updates that name pages: show or hide (2, 3), activate (4), reset (7).
    void applyUpdates(IQEProperties* updates);
    /// Index `tabPageCount()` is the advanced page.
    void showPage(std::size_t index, bool show);
    void activatePage(std::size_t index);
    /// Enables Back and Next as the position of the active page (or of `activating`) allows; Finish stays.
    void updateWizardButtons(const CSPropertyPage* activating = nullptr);

    std::size_t tabPageCount() const { return m_tabPages.size(); }
    DbLogonTabPage* tabPage(std::size_t index) const { return m_tabPages[index].get(); }
    DbLogonAdvancePage* advancedPage() const { return m_advancedPage.get(); }
    IQEProperties* editableProperties() const { return m_properties.get(); }

protected:
    void onInitDialog() override;

private:
    void buildPages(const std::wstring& caption);
    void copyPropertiesBack();
    void alignWizardButtons();
    CSPropertyPage* pageOf(std::size_t index) const;
    IQEProperty* recordOf(std::size_t index) const;

    ComPtr<IQELogonSource> m_logonSource;
    ComPtr<IQEProperties> m_properties;
    std::vector<std::unique_ptr<DbLogonTabPage>> m_tabPages;
    std::unique_ptr<DbLogonAdvancePage> m_advancedPage;
    std::wstring m_browseFolder;
};

} // namespace zentyr::ui
