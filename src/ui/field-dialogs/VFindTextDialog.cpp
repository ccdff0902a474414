/*
 * Shows the searched texts and options, and passes the chosen text on to the finder. An option is
 * written to the shared settings as soon as its button is clicked, so a search reads the settings
 * and not the controls. A search first brings the history and the list up to date, then calls the
 * finder. The two search buttons follow the combo box: they are enabled while it has a text.
 */
#include "ui/field-dialogs/VFindTextDialog.h"

#include "designer/search/RDTextSearch.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlState.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using Search = RDTextSearchState;
/// The direction's buttons are Up, then Down: the index of the checked one is whether the search goes down.
constexpr ControlBinding<Search> searchRows[] = {
    {findMatchCaseBox, ControlKind::check, bound<Search, &Search::matchCase>},
    {findWholeWordBox, ControlKind::check, bound<Search, &Search::wholeWord>},
    {findUpRadio, ControlKind::radio, bound<Search, &Search::searchDown>},
};

} // namespace

VFindTextDialog::VFindTextDialog(TextFinder& finder, HWND parent)
    : CSDialog(findTextTemplate, parent),
      m_finder(finder),
      m_settings(RDTextSearchState::shared()),
      m_options(searchRows)
{}

Status VFindTextDialog::doDataExchange(DataExchange& exchange)
{
    return m_options.exchange(exchange);
}

BOOL VFindTextDialog::onInitDialog()
{
    // The options are loaded before the base class sets the dialog up, so that an exchange made
    // there already finds them.
    m_options.load(m_settings);
    CSDialog::onInitDialog();
    HWND dialog = handle();
    // Has to come first: everything below reaches the combo box through `m_texts`.
    static_cast<void>(m_texts.subclassItem(dialog, findTextCombo));
    // The newest text first.
    for (auto text = m_settings.history.rbegin(); text != m_settings.history.rend(); ++text)
        SendMessageW(m_texts.handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text->c_str()));
    SendMessageW(m_texts.handle(), CB_SETCURSEL, 0, 0);
    enableCommands(!m_settings.history.empty());
    SetFocus(m_texts.handle());
    // FALSE keeps the focus just set; after TRUE the dialog manager would move it to its own
    // default control.
    return FALSE;
}

std::wstring VFindTextDialog::searchedText() const
{
    // One character more than the text, for the terminating null that GetWindowTextW writes. "abc"
    // takes a buffer of 4, and the resize to the 3 characters copied drops the null again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_texts.handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(m_texts.handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void VFindTextDialog::enableCommands(bool withText)
{
    EnableWindow(GetDlgItem(handle(), findNextButton), withText);
    EnableWindow(GetDlgItem(handle(), findMarkAllButton), withText);
}

void VFindTextDialog::storeOptions()
{
    // When the exchange fails, the shared settings keep their former values.
    if (updateData(true))
        m_options.applyTo(m_settings);
}

void VFindTextDialog::remember(const std::wstring& text)
{
    if (text.empty())
        return;
    // CB_FINDSTRINGEXACT ignores case; a text in other letters is another text.
    HWND combo = m_texts.handle();
    // Each entry is fetched and compared exactly, so "Name" and "name" can both stand in the list.
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        std::wstring listed(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, entry, 0)), L'\0');
        SendMessageW(combo, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(listed.data()));
        if (listed == text)
            return;
    }
    m_settings.addToHistory(text);
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Drops the oldest entries from the end. With a maximum of 10 and 11 entries, index 10 is
    // deleted and the loop stops at index 9.
    for (LRESULT last = SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1; last >= m_settings.maxHistory; --last)
        SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(last), 0);
    // Whatever the list changes did to the edit field, it ends up showing the searched text.
    SetWindowTextW(combo, text.c_str());
}

void VFindTextDialog::search(bool markAll)
{
    const std::wstring text = searchedText();
    remember(text);
    // The range 0 to -1 selects the whole text, so the next typing replaces it.
    SendMessageW(m_texts.handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    SetFocus(m_texts.handle());
    if (markAll)
        m_finder.markAll(text, m_settings.matchCase, m_settings.wholeWord);
    else
        m_finder.findNext(text, m_settings.matchCase, m_settings.wholeWord, m_settings.searchDown);
}

bool VFindTextDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_COMMAND)
        return CSDialog::handleMessage(message, wParam, lParam, result);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case findTextCombo:
        // At CBN_SELCHANGE the edit field still holds the former text, so the selection is asked
        // for instead of the text's length.
        if (code == CBN_EDITCHANGE)
            enableCommands(GetWindowTextLengthW(m_texts.handle()) > 0);
        else if (code == CBN_SELCHANGE)
            enableCommands(SendMessageW(m_texts.handle(), CB_GETCURSEL, 0, 0) != CB_ERR);
        else
            return CSDialog::handleMessage(message, wParam, lParam, result);
        break;
    // Options are stored at once, so they stay changed even when the dialog is then cancelled.
    case findMatchCaseBox:
    case findWholeWordBox:
    case findUpRadio:
    case findDownRadio: storeOptions(); break;
    case findNextButton:
    case findMarkAllButton: search(id == findMarkAllButton); break;
    case findCancelButton: endDialog(IDCANCEL); break;
    case findHelpButton: SendMessageW(handle(), commandHelpMessage, 0, 0); break;
    default: return CSDialog::handleMessage(message, wParam, lParam, result);
    }
    result = 0;
    return true;
}

} // namespace zentyr::ui
