// A tab page of the logon sheet: the property records of one page record as a column of labelled controls made at run
// time, each bound to its record. A control loads its record's value, stores the edited value back, tells the driver
// of the user's actions when the record has a request handler, and obeys the driver's updates. Every label gets a
// mnemonic that no other label and none of the sheet's buttons has.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"
#include "ui/dialogs/CSPropertySheetEx.h"
#include "ui/logon-dialogs/LogonRecords.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zentyr::ui {

class DbLogonSheet;
class DbLogonTabPage;

/// One record's control on a tab page. Its window id is its position on the page.
class DbLogonPropertyControl
{
public:
    DbLogonPropertyControl(DbLogonTabPage& page, LogonControlKind kind) : m_page(page), m_kind(kind) {}
    virtual ~DbLogonPropertyControl();
    DbLogonPropertyControl(const DbLogonPropertyControl&) = delete;
    DbLogonPropertyControl& operator=(const DbLogonPropertyControl&) = delete;

    /// Makes the windows at the row (dialog units) and moves the row on; false when they could not be made.
    virtual bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) = 0;
    virtual std::wstring getControlText() const = 0;
    virtual void saveValue() = 0;
    virtual void loadValue(bool notify) = 0;
    /// A notification of the control's windows to the page.
    virtual void onCommand(WPARAM wParam, LPARAM lParam);
    /// Applies one update of the driver: show (2), enable (3), and what the kind makes of 1 and 5.
    void applyUpdate(IQEProperty* type, IQEProperty* value);
    void setFocus() const { SetFocus(getWindow()); }
    /// The control's window; a browse control's button.
    HWND getWindow() const { return m_window; }

    LogonControlKind kind() const { return m_kind; }
    IQEProperty* record() const { return m_record.get(); }
    void setRecord(IQEProperty* record) { m_record = record; }
    HWND label() const { return m_label; }

protected:
    /// The kind's own use of an update of type 1 or 5.
    virtual void applyValue(std::uint32_t type, IQEProperty* value);
    /// Tells the driver of the action, when the record has a request handler, and applies its answer.
    void sendAction(std::wstring_view message);
    /// A child window of the page at a rectangle in dialog units, in the default GUI font.
    HWND makeWindow(DWORD extendedStyle, const wchar_t* className, const std::wstring& text, DWORD style, RECT units,
                    int id);
    /// The same for a control of the window layer, which becomes the control's window.
    bool makeBound(Window& box, DWORD extendedStyle, const wchar_t* className, DWORD style, RECT units, int id);
    /// The label before a field, disabled with the field.
    void makeLabel(const std::wstring& text, RECT units, bool disabled);
    virtual void showWindows(bool show);
    virtual void enableWindows(bool enable);

    DbLogonTabPage& m_page;
    LogonControlKind m_kind;
    ComPtr<IQEProperty> m_record;
    HWND m_window = nullptr;
    HWND m_label = nullptr;
};

class DbLogonTabPage : public CSPropertyPageEx
{
public:
    static constexpr std::size_t mostControls = 32;

    DbLogonTabPage(DbLogonSheet& sheet, std::wstring headerTitle, std::wstring headerSubtitle,
                   std::wstring* browseFolder);
    ~DbLogonTabPage() override;

    void setRecord(IQEProperty* record) { m_record = record; }
    IQEProperty* record() const { return m_record.get(); }
    DbLogonSheet& sheet() const { return m_sheet; }
    std::wstring& browseFolder() const { return *m_browseFolder; }

    /// Deletes the controls; the next activation builds them again.
    void destroyControls();
    void saveAll();
    /// With `notify` the values are loaded a second time telling the driver, and the focus goes to the first enabled,
    /// writable control that is empty, else to the first enabled, writable one.
    void loadAll(bool notify);
    /// The controls of the records in the contents record's info bag.
    void buildControls(IQEProperty* contents);
    /// Updates that name one of the page's controls go to it, the others to the sheet.
    void applyUpdates(IQEProperties* updates);
    /// Destroys the controls before the sheet takes the page out, so that they are made again when it comes back.
    void markForRebuild() { destroyControls(); }

    std::size_t controlCount() const { return m_controls.size(); }
    DbLogonPropertyControl* control(std::size_t index) const { return m_controls[index].get(); }
    /// Where the next control goes, in dialog units.
    int nextRow() const { return m_nextRow; }

protected:
    bool onSetActive() override;
    bool onKillActive() override;
    bool onWizardFinish() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void collectUsedMnemonics();
    void createControl(IQEProperty* record);

    DbLogonSheet& m_sheet;
    bool m_rebuild = true;
    std::vector<std::unique_ptr<DbLogonPropertyControl>> m_controls;
    ComPtr<IQEProperty> m_record;
    int m_nextRow = 0;
    std::set<wchar_t> m_usedMnemonics;
    std::wstring* m_browseFolder;
};

/// The control object of a kind, not yet made; null for a kind that shows nothing.
std::unique_ptr<DbLogonPropertyControl> makeLogonControl(DbLogonTabPage& page, LogonControlKind kind);

} // namespace zentyr::ui
