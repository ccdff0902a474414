/*
 * Lets the user collect values in a list box from a combo box: typed text or a chosen entry is
 * added, and a row is removed by button, double click or Delete key as the flags allow. Combo and
 * list point at each other, and `setList` keeps the two pointers in step. Adding and removing both
 * end by refreshing the buttons, whose enabled state follows the edit text and the list's
 * selection. One variant adds an entry when its drop-down closes; another makes the add button the
 * dialog's default while it has the focus.
 */
#include "ui/controls/values/TMultiValueComboBox.h"

#include "ui/dialogs/DataExchange.h"

namespace zentyr::ui {
namespace {

// From position 0 to -1, which the edit control takes as the end of the text.
constexpr LPARAM wholeText = MAKELPARAM(0, -1);

} // namespace

// TListValueComboBox

TListValueComboBox::~TListValueComboBox()
{
    // The list may outlive the combo, so it must not keep a pointer to it.
    if (m_list)
        m_list->setCombo(nullptr);
}

void TListValueComboBox::attachList(int itemId)
{
    auto list = std::make_unique<TValueListBox>(owner(), itemId);
    TValueListBox* made = list.get();
    // `setList` still writes to the previous list, so the old `m_ownList` may be freed only after
    // it.
    setList(made);
    m_ownList = std::move(list);
    if (owner() && owner()->dialog())
        ignoreStatus(made->attach(owner()->dialog()));
}

void TListValueComboBox::setList(TValueListBox* list)
{
    if (m_list)
        m_list->setCombo(nullptr);
    m_list = list;
    if (m_list)
        m_list->setCombo(this);
    refreshButtons();
}

std::wstring TListValueComboBox::entryText(int entry) const
{
    const auto length = SendMessageW(handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0);
    if (length < 0)
        return {};
    // The reported length leaves out the terminating null, which the control writes too, hence one
    // more character; the text is then cut to what was copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(handle(), CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return text;
}

void TListValueComboBox::enableWithList(bool enable)
{
    EnableWindow(handle(), enable);
    if (m_list && m_list->handle())
        EnableWindow(m_list->handle(), enable);
}

LRESULT TListValueComboBox::sendToList(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Without a list window the answer is the one a list box gives for a failure, so callers need
    // a single test.
    return m_list && m_list->handle() ? SendMessageW(m_list->handle(), message, wParam, lParam) : LB_ERR;
}

// TMultiValueComboBox

std::unique_ptr<TValueButton> TMultiValueComboBox::attachButton(int itemId)
{
    auto button = std::make_unique<TValueButton>(owner(), itemId, *this);
    if (owner() && owner()->dialog())
        ignoreStatus(button->attach(owner()->dialog()));
    return button;
}

void TMultiValueComboBox::attachAddButton(int itemId)
{
    m_add = attachButton(itemId);
    // Gives the new button its right state at once, before any notification arrives.
    refreshButtons();
}

void TMultiValueComboBox::attachRemoveButton(int itemId)
{
    m_remove = attachButton(itemId);
    refreshButtons();
}

void TMultiValueComboBox::addEditText()
{
    if (handle())
        addValueText(windowText(handle()).c_str());
}

void TMultiValueComboBox::addComboEntry(int entry)
{
    addValueText(entryText(entry).c_str());
}

void TMultiValueComboBox::addValueText(const wchar_t* text)
{
    TValueListBox* values = list();
    if (!text || !values || !values->handle())
        return;
    // A value already in the list is selected, not added again. For a new one the index comes from
    // the list box, since a sorted list may put it anywhere.
    int entry = values->findExact(text);
    if (entry < 0)
        entry = static_cast<int>(SendMessageW(values->handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    // A negative index means that the list box could not take the text.
    if (entry >= 0)
        SendMessageW(values->handle(), LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SetWindowTextW(handle(), L"");
    refreshButtons();
}

void TMultiValueComboBox::removeSelected(bool putBack)
{
    TValueListBox* values = list();
    if (!values || !values->handle())
        return;
    const int entry = values->selection();
    if (entry < 0)
        return;
    HWND listWindow = values->handle();
    // The scroll position and the row's text must both be read before the row is deleted.
    const auto top = SendMessageW(listWindow, LB_GETTOPINDEX, 0, 0);
    if (putBack)
        SetWindowTextW(handle(), values->entryText(entry).c_str());
    SendMessageW(listWindow, LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
    if (putBack) {
        SetFocus(handle());
    } else if (const int left = values->count(); left > 0) {
        // Selects the row that moved up, or the new last one: of three rows, removing row 0
        // selects row 0, and removing row 2 selects row 1. Repeated removal thus needs no new
        // click.
        SendMessageW(listWindow, LB_SETCURSEL, static_cast<WPARAM>(entry < left ? entry : left - 1), 0);
        SendMessageW(listWindow, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
    refreshButtons();
}

void TMultiValueComboBox::postEditText(const wchar_t* text)
{
    // Kept as a copy, because the caller's text may be gone when the message arrives. There is one
    // slot: of two posts still waiting, both set the later text.
    m_postedText = text ? text : L"";
    // A combo box updates its edit text after its selection notification returns, so a text set at
    // once would be overwritten.
    PostMessageW(handle(), setEditTextMessage, 0, 0);
}

void TMultiValueComboBox::refreshButtons()
{
    refreshAdd();
    refreshRemove();
}

void TMultiValueComboBox::refreshAdd()
{
    if (m_add && m_add->handle())
        EnableWindow(m_add->handle(), list() && handle() && GetWindowTextLengthW(handle()) > 0);
}

void TMultiValueComboBox::refreshRemove()
{
    if (m_remove && m_remove->handle())
        EnableWindow(m_remove->handle(), list() && list()->selection() >= 0);
}

void TMultiValueComboBox::onListNotification(int code)
{
    if (code == LBN_SELCHANGE)
        refreshRemove();
    else if (code == LBN_DBLCLK && has(MultiValueFlag::removeOnDoubleClick))
        removeSelected(true);
}

void TMultiValueComboBox::onListDeleteKey()
{
    if (has(MultiValueFlag::removeOnDeleteKey))
        removeSelected(has(MultiValueFlag::putBackRemoved));
}

void TMultiValueComboBox::onButtonClicked(const TValueButton& button)
{
    if (&button == m_add.get())
        addEditText();
    else if (&button == m_remove.get())
        removeSelected(has(MultiValueFlag::putBackRemoved));
}

bool TMultiValueComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == setEditTextMessage) {
        // wParam counts further rounds through the message queue: 2 sets the text on the third
        // arrival, while `postEditText` sends 0 and sets it on the first.
        if (wParam > 0)
            PostMessageW(handle(), setEditTextMessage, wParam - 1, lParam);
        else
            SetWindowTextW(handle(), m_postedText.c_str());
        result = 0;
        return true;
    }
    if (message == WM_SETTEXT) {
        // The new text must be in place before it is selected and measured. Setting text by
        // program sends no CBN_EDITCHANGE, so the add button is refreshed here.
        result = defaultProcessing();
        SendMessageW(handle(), CB_SETEDITSEL, 0, wholeText);
        refreshAdd();
        return true;
    }
    return TListValueComboBox::handleMessage(message, wParam, lParam, result);
}

bool TMultiValueComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           bool& letParentSee)
{
    if (message == WM_COMMAND) {
        const int code = HIWORD(wParam);
        if (code == CBN_SELCHANGE) {
            const auto chosen = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
            if (chosen >= 0)
                postEditText(entryText(static_cast<int>(chosen)).c_str());
        } else if (code == CBN_EDITCHANGE) {
            refreshAdd();
        }
        // Called after the handling above, so a derived class can replace the text just posted.
        onComboNotification(code);
    }
    return TListValueComboBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

// TMultiValueDropComboBox

bool TMultiValueDropComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Drops the old selection while the list is open, so closing it without a choice finds no
    // entry to add.
    if (message == WM_LBUTTONUP && SendMessageW(handle(), CB_GETDROPPEDSTATE, 0, 0))
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return TMultiValueComboBox::handleMessage(message, wParam, lParam, result);
}

void TMultiValueDropComboBox::onComboNotification(int code)
{
    if (code != CBN_CLOSEUP)
        return;
    const auto chosen = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
    if (chosen < 0)
        return;
    addComboEntry(static_cast<int>(chosen));
    if (!has(MultiValueFlag::keepChosenText)) {
        // The edit is already empty, but a selection change may have posted the entry's text; this
        // replaces it before it can reappear.
        postEditText(L"");
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

// TMultiValueEntryComboBox

void TMultiValueEntryComboBox::onComboNotification(int code)
{
    if (code == CBN_SETFOCUS)
        onFocusGained();
    else if (code == CBN_KILLFOCUS)
        onFocusLost();
}

void TMultiValueEntryComboBox::onFocusGained()
{
    HWND dialog = GetParent(handle());
    const auto answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // The high word tells whether the dialog has a default button and the low word gives its id,
    // kept for `onFocusLost`.
    m_hadDefault = HIWORD(answer) == DC_HASDEFID;
    if (m_hadDefault)
        m_previousDefault = LOWORD(answer);
    // While the combo has the focus, Enter adds the value instead of pressing the dialog's usual
    // default button.
    if (addButton() && addButton()->handle())
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(addButton()->itemId()), 0);
}

void TMultiValueEntryComboBox::onFocusLost()
{
    if (m_hadDefault)
        SendMessageW(GetParent(handle()), DM_SETDEFID, static_cast<WPARAM>(m_previousDefault), 0);
}

} // namespace zentyr::ui
