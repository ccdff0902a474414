#include "ui/logon-dialogs/DbLogonTabPage.h"

#include "support/drawing/GdiHelpers.h"
#include "ui/controls/CSFolderBrowser.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/controls/lists/CSExtentListBox.h"
#include "ui/controls/lists/CSOwnerDrawComboBox.h"
#include "ui/dialogs/ControlState.h"
#include "ui/logon-dialogs/DbLogonSheet.h"
#include "ui/logon-dialogs/LogonDialogIds.h"
#include "ui/logon-dialogs/LogonMessages.h"

#include <cwctype>

namespace zentyr::ui {
namespace {

constexpr int labelId = 65535;
/// Places of the file dialog's bar: History, Desktop, My Documents and Favorites.
constexpr unsigned browsePlaces = 15;

/// The text of an info record of the control's record, empty when it has none.
std::wstring infoText(IQEProperty* record, std::wstring_view key)
{
    ComPtr<IQEProperty> info;
    std::wstring text;
    if (SUCCEEDED(findPropertyInfo(record, key, info, false)))
        static_cast<void>(getTextValue(info.get(), text));
    return text;
}

/// The drive and folder of a path, without its file name.
std::wstring folderOfPath(const std::wstring& path)
{
    wchar_t drive[_MAX_DRIVE]{};
    wchar_t folder[_MAX_DIR]{};
    if (_wsplitpath_s(path.c_str(), drive, _MAX_DRIVE, folder, _MAX_DIR, nullptr, 0, nullptr, 0) != 0)
        return {};
    wchar_t joined[_MAX_PATH]{};
    if (_wmakepath_s(joined, _MAX_PATH, drive, folder, nullptr, nullptr) != 0)
        return {};
    return joined;
}

bool disabledBy(std::uint32_t flags)
{
    return flags == LogonFlag::readOnly;
}

/// Fills a list or combo box with the record's choices, none twice.
void fillChoices(HWND box, bool isCombo, const std::vector<std::wstring>& texts)
{
    SendMessageW(box, isCombo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts) {
        const auto text_ = reinterpret_cast<LPARAM>(text.c_str());
        const LRESULT found =
            SendMessageW(box, isCombo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_);
        if (found == (isCombo ? CB_ERR : LB_ERR))
            SendMessageW(box, isCombo ? CB_ADDSTRING : LB_ADDSTRING, 0, text_);
    }
}

/// Fills the box with the record's "PropInfo_ListValues".
void fillChoicesOf(HWND box, bool isCombo, IQEProperty* record)
{
    std::vector<std::wstring> texts;
    ComPtr<IQEProperty> list;
    if (SUCCEEDED(findPropertyInfo(record, LogonInfo::listValues, list, false)) &&
        SUCCEEDED(getTextListValue(list.get(), texts)))
        fillChoices(box, isCombo, texts);
}

class DbLogonEditControl final : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        makeLabel(label, {7, row + 2, 107, row + 20}, false);
        m_isPassword = (flags & LogonFlag::password) != 0;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL |
                            ((flags & LogonFlag::readOnly) ? ES_READONLY : 0) | (m_isPassword ? ES_PASSWORD : 0);
        m_window = makeWindow(WS_EX_CLIENTEDGE, L"EDIT", L"", style, {110, row, 265, row + 14}, id);
        row += 21;
        return m_window != nullptr;
    }
    std::wstring getControlText() const override { return windowText(m_window); }
    void saveValue() override { static_cast<void>(setTextValue(m_record.get(), getControlText())); }
    void loadValue(bool) override
    {
        std::wstring text;
        if (!m_isPassword && SUCCEEDED(getTextValue(m_record.get(), text)))
            SetWindowTextW(m_window, text.c_str());
    }

protected:
    void applyValue(std::uint32_t type, IQEProperty* value) override
    {
        std::wstring text;
        if (type == 5 && SUCCEEDED(getTextValue(value, text)))
            SetWindowTextW(m_window, text.c_str());
    }

private:
    bool m_isPassword = false;
};

class DbLogonListBoxControl final : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        makeLabel(label, {7, row, 107, row + 20}, disabledBy(flags));
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                            LBS_SORT | LBS_NOTIFY | (disabledBy(flags) ? WS_DISABLED : 0);
        if (!makeBound(m_box, WS_EX_CLIENTEDGE, L"LISTBOX", style, {110, row, 265, row + 90}, id))
            return false;
        row += 99;
        return true;
    }
    void fill(IQEProperty* record) { fillChoicesOf(m_window, false, record); }
    std::wstring getControlText() const override
    {
        const LRESULT line = SendMessageW(m_window, LB_GETCURSEL, 0, 0);
        if (line == LB_ERR)
            return {};
        std::wstring text(static_cast<std::size_t>(SendMessageW(m_window, LB_GETTEXTLEN, line, 0)), L'\0');
        text.resize(
            static_cast<std::size_t>(SendMessageW(m_window, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    void saveValue() override { static_cast<void>(setTextValue(m_record.get(), getControlText())); }
    void loadValue(bool) override
    {
        std::wstring text;
        if (SUCCEEDED(getTextValue(m_record.get(), text)))
            SendMessageW(m_window, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    }
    void onCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == LBN_SELCHANGE)
            sendAction(LogonMessage::selectionChanged);
        else if (HIWORD(wParam) == LBN_DBLCLK)
            sendAction(LogonMessage::doubleClick);
    }

protected:
    void applyValue(std::uint32_t type, IQEProperty* value) override
    {
        std::wstring text;
        if (type != 5 || FAILED(getTextValue(value, text)))
            return;
        if (SendMessageW(m_window, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) !=
            LB_ERR)
            sendAction(LogonMessage::selectionChanged);
    }

private:
    CSExtentListBox m_box;
};

class DbLogonComboBoxControl final : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        makeLabel(label, {7, row + 2, 107, row + 20}, false);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT |
                            (m_kind == LogonControlKind::dropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN) |
                            (disabledBy(flags) ? WS_DISABLED : 0);
        if (!makeBound(m_box, 0, L"COMBOBOX", style, {110, row, 265, row + 100}, id))
            return false;
        row += 23;
        return true;
    }
    void fill(IQEProperty* record) { fillChoicesOf(m_window, true, record); }
    std::wstring getControlText() const override { return windowText(m_window); }
    void saveValue() override { static_cast<void>(setTextValue(m_record.get(), getControlText())); }
    void loadValue(bool) override
    {
        std::wstring text;
        if (SUCCEEDED(getTextValue(m_record.get(), text)))
            select(text);
    }
    void onCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == CBN_SELCHANGE)
            sendAction(LogonMessage::selectionChanged);
        else if (HIWORD(wParam) == CBN_DROPDOWN)
            sendAction(LogonMessage::dropDown);
    }

protected:
    void applyValue(std::uint32_t type, IQEProperty* value) override
    {
        if (type == 1) {
            std::vector<std::wstring> texts;
            if (SUCCEEDED(getTextListValue(value, texts)))
                fillChoices(m_window, true, texts);
        } else if (std::wstring text; type == 5 && SUCCEEDED(getTextValue(value, text))) {
            select(text);
        }
    }

private:
    void select(const std::wstring& text)
    {
        if (SendMessageW(m_window, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) ==
            CB_ERR)
            SetWindowTextW(m_window, text.c_str());
    }

    CSOwnerDrawComboBox m_box;
};

/// Check boxes, and radio buttons below.
class DbLogonCheckBoxControl : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        const DWORD kind = m_kind == LogonControlKind::radioButton ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | BS_TOP | BS_LEFTTEXT | kind |
                            (disabledBy(flags) ? WS_DISABLED : 0);
        m_window = makeWindow(0, L"BUTTON", label, style, {6, row, 119, row + 18}, id);
        row += 18;
        return m_window != nullptr;
    }
    std::wstring getControlText() const override
    {
        return SendMessageW(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"TRUE" : L"FALSE";
    }
    void saveValue() override
    {
        const bool checked = SendMessageW(m_window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        static_cast<void>(setBoolValue(m_record.get(), checked ? VARIANT_TRUE : VARIANT_FALSE));
    }
    void loadValue(bool notify) override
    {
        VARIANT_BOOL value = VARIANT_FALSE;
        if (FAILED(getBoolValue(m_record.get(), value)))
            return;
        SendMessageW(m_window, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        if (notify)
            sendAction(LogonMessage::buttonClick);
    }
    void onCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            sendAction(LogonMessage::buttonClick);
    }

protected:
    void applyValue(std::uint32_t type, IQEProperty* value) override
    {
        VARIANT_BOOL checked = VARIANT_FALSE;
        if (type != 5 || FAILED(getBoolValue(value, checked)))
            return;
        SendMessageW(m_window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        sendAction(LogonMessage::buttonClick);
    }
};

/// The check box's layout with the radio button's style.
class DbLogonRadioButtonControl final : public DbLogonCheckBoxControl
{
public:
    using DbLogonCheckBoxControl::DbLogonCheckBoxControl;
};

class DbLogonPushButtonControl final : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        std::wstring text = label;
        if (!text.empty() && text.back() == L':')
            text.pop_back();
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (disabledBy(flags) ? WS_DISABLED : 0);
        m_window = makeWindow(0, L"BUTTON", text, style, {6, row, 135, row + 14}, id);
        row += 24;
        return m_window != nullptr;
    }
    std::wstring getControlText() const override { return {}; }
    void saveValue() override {}
    void loadValue(bool) override {}
    void onCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            sendAction(LogonMessage::buttonClick);
    }
};

/// A file or folder name with a browse button; the button is the control's window.
class DbLogonBrowseControl : public DbLogonPropertyControl
{
public:
    using DbLogonPropertyControl::DbLogonPropertyControl;
    ~DbLogonBrowseControl() override
    {
        if (IsWindow(m_edit))
            DestroyWindow(m_edit);
    }

    bool create(int& row, int id, const std::wstring& label, std::uint32_t flags) override
    {
        const bool disabled = disabledBy(flags);
        makeLabel(label, {7, row + 2, 107, row + 20}, disabled);
        const DWORD disabledStyle = disabled ? WS_DISABLED : 0;
        m_edit = makeWindow(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | disabledStyle,
                            {110, row, 265, row + 14}, id);
        m_window = makeWindow(0, L"BUTTON", L"...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | disabledStyle,
                              {266, row + 1, 279, row + 13}, id);
        row += 23;
        return m_edit && m_window;
    }
    std::wstring getControlText() const override { return windowText(m_edit); }
    void saveValue() override { static_cast<void>(setTextValue(m_record.get(), getControlText())); }
    void loadValue(bool) override
    {
        std::wstring text;
        if (SUCCEEDED(getTextValue(m_record.get(), text)))
            SetWindowTextW(m_edit, text.c_str());
    }
    void onCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) != BN_CLICKED || reinterpret_cast<HWND>(lParam) != m_window)
            return;
        std::wstring text = getControlText();
        if (browse(text))
            SetWindowTextW(m_edit, text.c_str());
    }
    /// Runs the file or folder dialog from the text; true when the user chose something, which is then in `text`.
    bool browse(std::wstring& text)
    {
        return m_kind == LogonControlKind::fileBrowse ? browseFile(text) : browseFolder(text);
    }

protected:
    void applyValue(std::uint32_t type, IQEProperty* value) override
    {
        std::wstring text;
        if (type == 5 && SUCCEEDED(getTextValue(value, text)))
            SetWindowTextW(m_edit, text.c_str());
    }
    void showWindows(bool show) override
    {
        DbLogonPropertyControl::showWindows(show);
        ShowWindow(m_edit, show ? SW_SHOW : SW_HIDE);
    }
    void enableWindows(bool enable) override
    {
        DbLogonPropertyControl::enableWindows(enable);
        EnableWindow(m_edit, enable);
    }

private:
    bool browseFile(std::wstring& text)
    {
        const std::wstring filter = infoText(m_record.get(), LogonInfo::fileBrowseFilter);
        std::wstring folder = infoText(m_record.get(), LogonInfo::fileBrowseInitDir);
        std::wstring& shared = m_page.browseFolder();
        bool remember = false;
        if (folder.empty()) {
            folder = shared;
            remember = !folder.empty();
        }
        CSFileDialog dialog(true, L"", text, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, m_window, browsePlaces);
        dialog.structure().lpstrInitialDir = folder.c_str();
        if (!userAccepted(dialog.doModal(), m_page.handle()))
            return false;
        text = dialog.getPathName();
        if (remember)
            shared = folderOfPath(text);
        return true;
    }
    bool browseFolder(std::wstring& text)
    {
        const std::wstring caption = infoText(m_record.get(), LogonInfo::dialogCaption);
        std::wstring start = text;
        std::wstring& shared = m_page.browseFolder();
        bool remember = false;
        if (start.empty()) {
            start = shared;
            remember = !start.empty();
        }
        CSFolderBrowser browser(start, caption, m_window);
        if (!browser.browse())
            return false;
        text = browser.path();
        if (remember) {
            shared = text;
            if (!shared.empty() && shared.back() != L'\\' && shared.back() != L'/')
                shared.push_back(L'\\');
        }
        return true;
    }

    HWND m_edit = nullptr;
};

class DbLogonFileBrowseControl final : public DbLogonBrowseControl
{
public:
    using DbLogonBrowseControl::DbLogonBrowseControl;
};

class DbLogonFolderBrowseControl final : public DbLogonBrowseControl
{
public:
    using DbLogonBrowseControl::DbLogonBrowseControl;
};

} // namespace

DbLogonPropertyControl::~DbLogonPropertyControl()
{
    if (IsWindow(m_label))
        DestroyWindow(m_label);
    // A bound window goes with its object; a plain one is destroyed here.
    if (IsWindow(m_window) && !Window::fromHandle(m_window))
        DestroyWindow(m_window);
}

HWND DbLogonPropertyControl::makeWindow(DWORD extendedStyle, const wchar_t* className, const std::wstring& text,
                                        DWORD style, RECT units, int id)
{
    MapDialogRect(m_page.handle(), &units);
    HWND window = CreateWindowExW(extendedStyle, className, text.c_str(), style, units.left, units.top,
                                  units.right - units.left, units.bottom - units.top, m_page.handle(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (window)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(getDefaultGuiFont()), FALSE);
    return window;
}

bool DbLogonPropertyControl::makeBound(Window& box, DWORD extendedStyle, const wchar_t* className, DWORD style,
                                       RECT units, int id)
{
    MapDialogRect(m_page.handle(), &units);
    if (failed(box.createBound(extendedStyle, className, style, units, m_page.handle(), id)))
        return false;
    m_window = box.handle();
    SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(getDefaultGuiFont()), FALSE);
    return true;
}

void DbLogonPropertyControl::makeLabel(const std::wstring& text, RECT units, bool disabled)
{
    m_label = makeWindow(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | (disabled ? WS_DISABLED : 0), units, labelId);
}

void DbLogonPropertyControl::onCommand(WPARAM, LPARAM) {}

void DbLogonPropertyControl::showWindows(bool show)
{
    ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
    if (m_label)
        ShowWindow(m_label, show ? SW_SHOW : SW_HIDE);
}

void DbLogonPropertyControl::enableWindows(bool enable)
{
    EnableWindow(m_window, enable);
    if (m_label)
        EnableWindow(m_label, enable);
}

void DbLogonPropertyControl::applyUpdate(IQEProperty* type, IQEProperty* value)
{
    std::uint32_t code = 0;
    if (!type || !value || FAILED(getLongValue(type, code)))
        return;
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (code == 2 || code == 3) {
        if (FAILED(getBoolValue(value, flag)))
            return;
        if (code == 2)
            showWindows(flag != VARIANT_FALSE);
        else
            enableWindows(flag != VARIANT_FALSE);
        return;
    }
    applyValue(code, value);
}

void DbLogonPropertyControl::applyValue(std::uint32_t, IQEProperty*) {}

void DbLogonPropertyControl::sendAction(std::wstring_view message)
{
    ComPtr<IQEProperty> handler;
    std::uint32_t id = 0;
    if (FAILED(findPropertyInfo(m_record.get(), LogonInfo::requestHandler, handler, false)) ||
        FAILED(getLongValue(handler.get(), id)))
        return;
    DbLogonTabPage& page = m_page;
    page.saveAll();
    ComPtr<IQEProperties> answer;
    page.sheet().sendRequest(id, message, answer);
    // The answer may reset the page, which deletes this control: nothing of it is touched from here on.
    page.applyUpdates(answer.get());
}

std::unique_ptr<DbLogonPropertyControl> makeLogonControl(DbLogonTabPage& page, LogonControlKind kind)
{
    switch (kind) {
    case LogonControlKind::edit: return std::make_unique<DbLogonEditControl>(page, kind);
    case LogonControlKind::listBox: return std::make_unique<DbLogonListBoxControl>(page, kind);
    case LogonControlKind::dropDownList:
    case LogonControlKind::comboBox: return std::make_unique<DbLogonComboBoxControl>(page, kind);
    case LogonControlKind::checkBox: return std::make_unique<DbLogonCheckBoxControl>(page, kind);
    case LogonControlKind::radioButton: return std::make_unique<DbLogonRadioButtonControl>(page, kind);
    case LogonControlKind::fileBrowse: return std::make_unique<DbLogonFileBrowseControl>(page, kind);
    case LogonControlKind::folderBrowse: return std::make_unique<DbLogonFolderBrowseControl>(page, kind);
    case LogonControlKind::pushButton:
    case LogonControlKind::commandButton: return std::make_unique<DbLogonPushButtonControl>(page, kind);
    default: return nullptr;
    }
}

DbLogonTabPage::DbLogonTabPage(DbLogonSheet& sheet, std::wstring headerTitle, std::wstring headerSubtitle,
                               std::wstring* browseFolder)
    : CSPropertyPageEx(logonTabPageTemplate), m_sheet(sheet), m_browseFolder(browseFolder)
{
    setHeaderTexts(std::move(headerTitle), std::move(headerSubtitle));
}

DbLogonTabPage::~DbLogonTabPage() = default;

void DbLogonTabPage::destroyControls()
{
    m_controls.clear();
    m_nextRow = 0;
    m_rebuild = true;
    m_usedMnemonics.clear();
}

void DbLogonTabPage::saveAll()
{
    for (const auto& control : m_controls)
        if (control->record())
            control->saveValue();
}

void DbLogonTabPage::loadAll(bool notify)
{
    for (std::size_t at = 0; at < m_controls.size(); ++at)
        if (m_controls[at]->record())
            m_controls[at]->loadValue(false);
    if (!notify)
        return;
    DbLogonPropertyControl* firstUsable = nullptr;
    DbLogonPropertyControl* focused = nullptr;
    // Loading with notice may tell the driver, whose answer may replace the controls: each is looked up afresh.
    for (std::size_t at = 0; at < m_controls.size(); ++at) {
        DbLogonPropertyControl* control = m_controls[at].get();
        if (!control->record())
            continue;
        control->loadValue(true);
        if (at >= m_controls.size() || m_controls[at].get() != control || focused)
            continue;
        HWND window = control->getWindow();
        const bool readOnly =
            control->kind() == LogonControlKind::edit && (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0;
        if (!IsWindowEnabled(window) || readOnly)
            continue;
        if (!firstUsable)
            firstUsable = control;
        if (control->getControlText().empty())
            focused = control;
    }
    if (!focused)
        focused = firstUsable;
    if (focused)
        PostMessageW(handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focused->getWindow()), TRUE);
}

void DbLogonTabPage::collectUsedMnemonics()
{
    const auto add = [this](const std::wstring& text) {
        const std::size_t at = text.find(L'&');
        if (at != std::wstring::npos && at + 1 < text.size())
            m_usedMnemonics.insert(static_cast<wchar_t>(std::towupper(text[at + 1])));
    };
    HWND sheet = m_sheet.handle();
    if (HWND first = GetNextDlgTabItem(sheet, nullptr, FALSE)) {
        HWND item = first;
        do {
            add(windowText(item));
            item = GetNextDlgTabItem(sheet, item, FALSE);
        } while (item && item != first);
    }
    if (GetDlgItem(sheet, wizardFinishButtonId))
        add(std::wstring(loadString(LogonText::finishButton)));
}

void DbLogonTabPage::buildControls(IQEProperty* contents)
{
    collectUsedMnemonics();
    IQEProperties* bag = contents ? contents->children() : nullptr;
    for (std::size_t index = 0; bag && index < bag->count() && m_controls.size() < mostControls; ++index)
        if (IQEProperty* record = bag->at(index))
            createControl(record);
    loadAll(false);
}

void DbLogonTabPage::createControl(IQEProperty* record)
{
    const LogonControlKind kind = getUiControlType(record);
    std::unique_ptr<DbLogonPropertyControl> control = makeLogonControl(*this, kind);
    if (!control)
        return;
    const std::wstring label = makeLogonLabel(record, m_usedMnemonics);
    int row = m_nextRow;
    if (!control->create(row, static_cast<int>(m_controls.size()), label, record->options()))
        return; // a control that cannot be made leaves its record without one
    m_nextRow = row;
    if (kind == LogonControlKind::listBox)
        static_cast<DbLogonListBoxControl&>(*control).fill(record);
    else if (kind == LogonControlKind::dropDownList || kind == LogonControlKind::comboBox)
        static_cast<DbLogonComboBoxControl&>(*control).fill(record);
    control->setRecord(record);
    m_controls.push_back(std::move(control));
}

void DbLogonTabPage::applyUpdates(IQEProperties* updates)
{
    if (!updates)
        return;
    const ComPtr<IQEProperties> held(updates);
    for (std::size_t index = 0; index < held->count(); ++index) {
        IQEProperty* item = held->at(index);
        if (!item || !*item->name())
            continue;
        ComPtr<IQEProperty> type;
        ComPtr<IQEProperty> value;
        static_cast<void>(findPropertyInfo(item, LogonInfo::updateMessageType, type, false));
        static_cast<void>(findPropertyInfo(item, LogonInfo::updateToValue, value, false));
        const std::wstring_view name = item->name();
        DbLogonPropertyControl* target = nullptr;
        for (const auto& control : m_controls)
            if (control->record() && name == control->record()->name()) {
                target = control.get();
                break;
            }
        if (target)
            target->applyUpdate(type.get(), value.get());
        else
            m_sheet.applyUpdates(held.get());
    }
}

bool DbLogonTabPage::onSetActive()
{
    if (m_record) {
        ComPtr<IQEProperty> contents;
        ComPtr<IQEProperty> handler;
        static_cast<void>(findPropertyInfo(m_record.get(), LogonInfo::tabProperties, contents, false));
        static_cast<void>(findPropertyInfo(m_record.get(), LogonInfo::requestHandler, handler, false));
        if (handler) {
            destroyControls();
            std::uint32_t id = 0;
            if (SUCCEEDED(getLongValue(handler.get(), id))) {
                ComPtr<IQEProperties> answer;
                m_sheet.sendRequest(id, LogonMessage::pageActivated, answer);
                IQEProperty* first = answer ? answer->at(0) : nullptr;
                ComPtr<IQEProperty> type;
                ComPtr<IQEProperty> value;
                ComPtr<IQEProperty> replacement;
                std::uint32_t code = 0;
                if (first && SUCCEEDED(findPropertyInfo(first, LogonInfo::updateMessageType, type, false)) &&
                    SUCCEEDED(getLongValue(type.get(), code)) && code == 6 &&
                    SUCCEEDED(findPropertyInfo(first, LogonInfo::updateToValue, value, false)) &&
                    SUCCEEDED(findPropertyInfo(first, LogonInfo::tabProperties, replacement, true))) {
                    IQEProperties* bag = m_record->children();
                    static_cast<void>(bag->remove(LogonInfo::tabProperties));
                    // The bag keeps a copy: the controls are bound to that, so that Finish finds what they store.
                    if (SUCCEEDED(bag->add(replacement.get())) &&
                        SUCCEEDED(findPropertyInfo(m_record.get(), LogonInfo::tabProperties, contents, false)))
                        buildControls(contents.get());
                }
                applyUpdates(answer.get());
            }
        } else if (contents && m_rebuild) {
            destroyControls();
            buildControls(contents.get());
            m_rebuild = false;
        }
    }
    m_sheet.updateWizardButtons(this);
    loadAll(true);
    return CSPropertyPageEx::onSetActive();
}

bool DbLogonTabPage::onKillActive()
{
    saveAll();
    return CSPropertyPageEx::onKillActive();
}

bool DbLogonTabPage::onWizardFinish()
{
    saveAll();
    return CSPropertyPageEx::onWizardFinish();
}

void DbLogonTabPage::onOK()
{
    saveAll();
}

bool DbLogonTabPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) < m_controls.size()) {
        // The controls' ids are their positions, which may be those of OK and Cancel: they are the controls'.
        m_controls[LOWORD(wParam)]->onCommand(wParam, lParam);
        result = 0;
        return true;
    }
    return CSPropertyPageEx::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
