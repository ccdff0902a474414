/*
 * Lists the name and value records of the page's tab properties and writes the user's edits
 * straight into them. Activating the page decides what is listed: a request handler in the page
 * record is asked for contents through the sheet, and without a handler the contents already in
 * the record are shown. Each row carries a raw record pointer as its item data, so the list holds
 * the collection, and the pointer has to be renewed when a record is replaced. Buttons and double
 * clicks end in the same add, edit and remove methods, which change the record or collection first
 * and the row only when that succeeded.
 */
#include "ui/logon-dialogs/DbLogonAdvancePage.h"

#include "database/engine/QueryEngineHolder.h"
#include "framework/Variant.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/logon-dialogs/DbLogonSheet.h"
#include "ui/logon-dialogs/LogonDialogIds.h"
#include "ui/logon-dialogs/LogonMessages.h"
#include "ui/logon-dialogs/LogonRecords.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

bool isPassword(IQEProperty* record)
{
    return (record->options() & LogonFlag::password) != 0;
}

/// The value as the list shows it: a password masked unless it is known to be empty.
std::wstring shownValue(IQEProperty* record, const std::wstring& text, bool readable)
{
    // An unreadable password is masked too, since its cleared text would otherwise pass for an
    // empty one. The mask has a fixed length, so "abc" and a longer password look alike.
    if (isPassword(record))
        return readable && text.empty() ? std::wstring() : std::wstring(maskedValue);
    return text;
}

// The dialog moves its texts through this table: each edit control is tied to one member of
// LogonPropertyText, so a further field needs a row here as well as a member.
constexpr ControlBinding<LogonPropertyText> propertyRows[] = {
    {logonPropertyNameEdit, ControlKind::text, bound<LogonPropertyText, &LogonPropertyText::name>},
    {logonPropertyValueEdit, ControlKind::text, bound<LogonPropertyText, &LogonPropertyText::value>},
};

} // namespace

void DbLogonPropertyListCtrl::initColumns()
{
    // Half the inside each, so that the two columns fill the list without a scroll bar.
    RECT area{};
    GetClientRect(handle(), &area);
    // Integer division: an inside of 301 pixels gives two columns of 150 and leaves one pixel
    // over, never one too many.
    const int width = (area.right - area.left) / 2;
    // The array keeps both strings alive through the loop, as each column description only points
    // at its text.
    const std::wstring names[] = {loadString(LogonText::nameColumn), loadString(LogonText::valueColumn)};
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW description{.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH,
                              .fmt = LVCFMT_LEFT,
                              .cx = width,
                              .pszText = const_cast<wchar_t*>(names[column].c_str())};
        SendMessageW(handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&description));
    }
}

// With `insert` a new item is made and given the record as its data. Without it only the two texts
// change and the item data stays, so a caller that swaps the record must store the new pointer
// itself.
void DbLogonPropertyListCtrl::setRow(int row, IQEProperty* record, const std::wstring& name, const std::wstring& value,
                                     bool insert)
{
    LVITEMW item{.mask = LVIF_TEXT, .iItem = row, .pszText = const_cast<wchar_t*>(name.c_str())};
    if (insert) {
        item.mask |= LVIF_PARAM;
        item.lParam = reinterpret_cast<LPARAM>(record);
        // The control answers with the index it really used, or -1 on failure. The value has to go
        // to that index, which need not be the row asked for.
        item.iItem = static_cast<int>(SendMessageW(handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (item.iItem < 0)
            return;
    }
    // An insert can fill only the first column, so the value always needs a second message.
    LVITEMW second{
        .mask = LVIF_TEXT, .iItem = item.iItem, .iSubItem = 1, .pszText = const_cast<wchar_t*>(value.c_str())};
    SendMessageW(handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&second));
}

// A null collection leaves the list empty, and adding or removing then changes nothing.
void DbLogonPropertyListCtrl::fillList(IQEProperties* collection)
{
    m_collection = collection;
    SendMessageW(handle(), LVM_DELETEALLITEMS, 0, 0);
    if (!collection)
        return;
    int row = 0;
    // A null from `at` ends the loop. Every record gets a row, even one whose value cannot be
    // read, so that row and collection positions agree; removeProperty depends on this.
    for (std::size_t index = 0; IQEProperty* record = collection->at(index); ++index) {
        std::wstring text;
        const bool readable = SUCCEEDED(getTextValue(record, text));
        if (!readable)
            text.clear();
        setRow(row++, record, displayName(record), shownValue(record, text, readable), true);
    }
}

// Searching from -1 starts before the first row. The result is the first selected row, or -1 when
// none is selected.
int DbLogonPropertyListCtrl::selectedRow() const
{
    return static_cast<int>(SendMessageW(handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void DbLogonPropertyListCtrl::addProperty()
{
    DbLogonAdvancePageEditValueDialog dialog(L"", L"", 0, false, GetParent(handle()));
    // An empty name counts as a cancel, since records are looked up by name.
    if (!userAccepted(dialog.doModal(), GetParent(handle())) || dialog.getNameText().empty() || !m_collection)
        return;
    ComPtr<IQueryEngine> engine;
    ComPtr<IQEProperty> record;
    if (failed(QueryEngineHolder::getInstance().getQueryEngine(engine)) || FAILED(engine->createProperty(record.put())))
        return;
    // A record of the name takes the place of the one that the collection had: its row then stands for the new one,
    // rather than pointing at a record that is gone.
    IQEProperty* replaced = m_collection->find(dialog.getNameText());
    // The row is sought by the old record's pointer before the new record is added; afterwards
    // `find` would give the new one, which no row carries yet.
    LVFINDINFOW search{.flags = LVFI_PARAM, .lParam = reinterpret_cast<LPARAM>(replaced)};
    const int replacedRow = replaced ? static_cast<int>(SendMessageW(handle(), LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(&search)))
                                     : -1;
    // Name and value are set before `add`, because a copy made by the collection would miss later
    // changes.
    if (FAILED(record->setName(dialog.getNameText())) || FAILED(record->setValue(Variant(dialog.getValueText()))) ||
        FAILED(m_collection->add(record.get())))
        return;
    // The collection may keep a copy: the row stands for what it keeps.
    IQEProperty* kept = m_collection->find(dialog.getNameText());
    if (!kept)
        return;
    // If the name already stood in row 2, row 2 is rewritten in place, and no second row of that
    // name appears.
    if (replacedRow >= 0) {
        // The pointer is renewed separately because setRow without `insert` leaves the item data
        // alone.
        LVITEMW data{.mask = LVIF_PARAM, .iItem = replacedRow, .lParam = reinterpret_cast<LPARAM>(kept)};
        SendMessageW(handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        setRow(replacedRow, kept, dialog.getNameText(), dialog.getValueText(), false);
        return;
    }
    // The count is the index after the last row: with rows 0 to 4 the new one becomes row 5.
    const int row = static_cast<int>(SendMessageW(handle(), LVM_GETITEMCOUNT, 0, 0));
    setRow(row, kept, dialog.getNameText(), dialog.getValueText(), true);
}

void DbLogonPropertyListCtrl::editValue()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // `lParam` starts at zero, so a failed query ends at the null test below.
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    SendMessageW(handle(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    auto* record = reinterpret_cast<IQEProperty*>(item.lParam);
    if (!record)
        return;
    // Holds 255 characters and the terminator. A longer name is only shown cut: the dialog's name
    // is not written back here, and the record keeps its own.
    wchar_t name[256]{};
    LVITEMW nameItem{.mask = LVIF_TEXT, .iItem = row, .pszText = name, .cchTextMax = 256};
    SendMessageW(handle(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&nameItem));
    std::wstring value;
    if (FAILED(getTextValue(record, value)))
        value.clear();
    DbLogonAdvancePageEditValueDialog dialog(name, value, record->options(), true, GetParent(handle()));
    // The record is written before the row, so a refused text leaves the old value in both places.
    if (!userAccepted(dialog.doModal(), GetParent(handle())) || FAILED(setTextValue(record, dialog.getValueText())))
        return;
    LVITEMW second{.mask = LVIF_TEXT, .iItem = row, .iSubItem = 1};
    // The value is known at this point, hence `true`: a password that was just emptied shows as
    // empty instead of masked. The named string must outlive the message that points at it.
    const std::wstring shown = shownValue(record, dialog.getValueText(), true);
    second.pszText = const_cast<wchar_t*>(shown.c_str());
    SendMessageW(handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&second));
    SendMessageW(handle(), LVM_UPDATE, static_cast<WPARAM>(row), 0);
}

void DbLogonPropertyListCtrl::removeProperty()
{
    const int row = selectedRow();
    if (row < 0 || !m_collection)
        return;
    // The row's position names the record, as the list was filled in the collection's order.
    IQEProperty* record = m_collection->at(static_cast<std::size_t>(row));
    // The name is copied because the record that owns it may go while `remove` is still using it.
    // The row is deleted only after success, so rows and records move up together: with record 1
    // gone, record 2 becomes number 1 in both.
    if (!record || FAILED(m_collection->remove(std::wstring(record->name()))))
        return;
    SendMessageW(handle(), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

bool DbLogonPropertyListCtrl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_LBUTTONDBLCLK)
        return Window::handleMessage(message, wParam, lParam, result);
    // If the click leaves no row selected, editValue returns without opening the dialog.
    result = defaultProcessing(); // selects the row under the mouse
    editValue();
    return true;
}

DbLogonAdvancePage::DbLogonAdvancePage(DbLogonSheet& sheet, std::wstring headerTitle, std::wstring headerSubtitle)
    : CSPropertyPageEx(logonAdvancedPageTemplate), m_sheet(sheet)
{
    setHeaderTexts(std::move(headerTitle), std::move(headerSubtitle));
}

// Only the rows go; the list keeps holding its collection until the next fillList. The sheet may
// call this before the page has ever been shown, when there is no list window yet.
void DbLogonAdvancePage::clearList()
{
    if (m_list.handle())
        SendMessageW(m_list.handle(), LVM_DELETEALLITEMS, 0, 0);
}

BOOL DbLogonAdvancePage::onInitDialog()
{
    const BOOL result = CSPropertyPageEx::onInitDialog();
    if (succeeded(m_list.subclassItem(handle(), logonPropertyList))) {
        // The first argument is the mask of styles to change, so other extended styles stay. Full
        // row selection lets a click in the value column select the row, which editing by double
        // click needs.
        SendMessageW(m_list.handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        m_list.initColumns();
    }
    return result;
}

// Selects the first row so that editing and removing have a target at once. In an empty list the
// message has no effect.
void DbLogonAdvancePage::fillFrom(IQEProperty* contents)
{
    m_list.fillList(contents ? contents->children() : nullptr);
    LVITEMW state{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
    SendMessageW(m_list.handle(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

// Runs at each activation. When a handler exists but gives no tab properties, the list stays as it
// was; the record's own contents are used only when there is no handler.
bool DbLogonAdvancePage::onSetActive()
{
    if (m_record) {
        ComPtr<IQEProperty> handler;
        ComPtr<IQEProperty> contents;
        std::uint32_t id = 0;
        if (SUCCEEDED(findPropertyInfo(m_record.get(), LogonInfo::requestHandler, handler, false))) {
            if (SUCCEEDED(getLongValue(handler.get(), id))) {
                ComPtr<IQEProperties> answer;
                m_sheet.sendRequest(id, LogonMessage::pageActivated, answer);
                if (IQEProperty* found = answer ? answer->find(LogonInfo::tabProperties) : nullptr) {
                    IQEProperties* bag = m_record->children();
                    // The old contents go first, so that the new ones do not stand beside them
                    // under the same name. Finding none to remove is no error, and `answer` keeps
                    // `found` alive meanwhile.
                    static_cast<void>(bag->remove(LogonInfo::tabProperties));
                    // The list edits what the page record keeps, which may be a copy of the answer's.
                    if (SUCCEEDED(bag->add(found)) &&
                        SUCCEEDED(findPropertyInfo(m_record.get(), LogonInfo::tabProperties, contents, false)))
                        fillFrom(contents.get());
                }
            }
        } else if (SUCCEEDED(findPropertyInfo(m_record.get(), LogonInfo::tabProperties, contents, false))) {
            fillFrom(contents.get());
        }
    }
    // The page names itself because the sheet may not count it as active yet.
    m_sheet.updateWizardButtons(this);
    return CSPropertyPageEx::onSetActive();
}

bool DbLogonAdvancePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case logonAddPropertyButton: m_list.addProperty(); break;
        case logonEditValueButton: m_list.editValue(); break;
        case logonRemovePropertyButton: m_list.removeProperty(); break;
        default: return CSPropertyPageEx::handleMessage(message, wParam, lParam, result);
        }
        result = 0;
        return true;
    }
    return CSPropertyPageEx::handleMessage(message, wParam, lParam, result);
}

DbLogonAdvancePageEditValueDialog::DbLogonAdvancePageEditValueDialog(std::wstring name, std::wstring value,
                                                                     std::uint32_t flags, bool nameReadOnly,
                                                                     HWND parent)
    : Dialog(logonEditValueTemplate, parent),
      m_property{std::move(name), std::move(value)},
      m_controls(propertyRows),
      m_nameReadOnly(nameReadOnly),
      m_flags(flags)
{
    // The texts are loaded into the bindings before any window exists; the exchange with the
    // controls comes later.
    m_controls.load(m_property);
}

BOOL DbLogonAdvancePageEditValueDialog::onInitDialog()
{
    const BOOL result = Dialog::onInitDialog();
    if (m_nameReadOnly)
        SendDlgItemMessageW(handle(), logonPropertyNameEdit, EM_SETREADONLY, TRUE, 0);
    if (m_flags & LogonFlag::readOnly)
        SendDlgItemMessageW(handle(), logonPropertyValueEdit, EM_SETREADONLY, TRUE, 0);
    // Sent in both cases, as zero makes the characters visible whatever the template says. This is
    // independent of the read-only bit: flags of 9, bits 0 and 3, give a hidden value that cannot
    // be changed.
    SendDlgItemMessageW(handle(), logonPropertyValueEdit, EM_SETPASSWORDCHAR,
                        (m_flags & LogonFlag::password) ? L'*' : 0, 0);
    if (!m_nameReadOnly)
        return result;
    // A name that cannot be changed leaves the value to be typed.
    SendMessageW(handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(handle(), logonPropertyValueEdit)), TRUE);
    // FALSE keeps the dialog manager from setting its default focus, which would undo the move
    // above.
    return FALSE;
}

// Until a saving exchange succeeds, getNameText and getValueText give the texts passed to the
// constructor.
Status DbLogonAdvancePageEditValueDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (exchange.saving())
        m_controls.applyTo(m_property);
    return Status::ok;
}

bool DbLogonAdvancePageEditValueDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == helpCommandId) {
        SendMessageW(handle(), commandHelpMessage, 0, 0);
        result = 0;
        return true;
    }
    return Dialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
