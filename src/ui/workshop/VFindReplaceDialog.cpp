/*
 * Runs the find and replace dialog and hands each request to its owner window as a posted message.
 * The message carries no data: the request stays in the dialog's flags and in m_choices, which the
 * controls are read into before a request is posted. Initialisation takes the starting choices and
 * the recent texts from the shared workshop options, and the destructor writes scope, case and
 * direction back. The histories are updated during the search itself, not at the end.
 */
#include "ui/workshop/VFindReplaceDialog.h"

#include "framework/ResourceStrings.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Position of the text radio button in its group, counted from 0, and equal to
// SearchTarget::editorText.
constexpr int textScope = 3;

// The scope row names just the first radio button of the group; the bound value is the index of
// the chosen one, from 0 for fields to 3 for text.
constexpr ControlBinding<FindChoices> findRows[] = {
    {findReplaceFindCombo, ControlKind::text, bound<FindChoices, &FindChoices::findText>},
    {findReplaceReplaceCombo, ControlKind::text, bound<FindChoices, &FindChoices::replaceText>},
    {findReplaceFieldsRadio, ControlKind::radio, bound<FindChoices, &FindChoices::scope>},
    {findReplaceDirectionCombo, ControlKind::choice, bound<FindChoices, &FindChoices::direction>},
    {findReplaceMatchCaseCheck, ControlKind::check, bound<FindChoices, &FindChoices::matchCase>},
};

/// The controls that only a search of the text uses.
constexpr int textOnlyControls[] = {findReplaceMatchCaseCheck,   findReplaceMarkAllButton,  findReplaceReplaceButton,
                                    findReplaceReplaceAllButton, findReplaceDirectionCombo, findReplaceReplaceCombo};

} // namespace

// Puts a new text in front and drops the last slot. A text already stored keeps its place: with b,
// a stored, adding c gives c, b, a, while adding a changes nothing.
void rememberRecentText(std::array<std::wstring, VFindReplaceDialog::recentCount>& texts, const std::wstring& text)
{
    if (text.empty() || std::ranges::find(texts, text) != texts.end())
        return;
    std::shift_right(texts.begin(), texts.end(), 1);
    texts.front() = text;
}

VFindReplaceDialog::VFindReplaceDialog(HWND owner, FieldKind ownerKind)
    : CSResizeModelessDialog(findReplaceTemplate, owner, {}),
      m_ownerKind(ownerKind),
      m_owner(owner),
      m_controls(findRows)
{}

VFindReplaceDialog::~VFindReplaceDialog()
{
    FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    // A negative scope, as when no radio button is chosen, is stored as 0.
    options.searchType = static_cast<std::int16_t>(std::max(m_choices.scope, 0));
    options.matchCase = m_choices.matchCase;
    options.searchDirection = m_choices.direction == 1;
    destroyWindow();
}

void VFindReplaceDialog::fillRecent(int comboId, const std::array<std::wstring, recentCount>& texts)
{
    HWND combo = GetDlgItem(handle(), comboId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts)
        if (!text.empty())
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // CB_RESETCONTENT also empties the edit field of a combo box, so the newest text is shown
    // after a refill.
    if (GetWindowTextLengthW(combo) == 0 && SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0)
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

BOOL VFindReplaceDialog::onInitDialog()
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    HWND direction = GetDlgItem(handle(), findReplaceDirectionCombo);
    SendMessageW(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(WorkshopText::searchUp).c_str()));
    SendMessageW(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(WorkshopText::searchDown).c_str()));
    // A custom function has no field tree.
    const bool withFields = m_ownerKind != FieldKind::customFunction;
    ShowWindow(GetDlgItem(handle(), findReplaceFieldsRadio), withFields ? SW_SHOW : SW_HIDE);
    // A stored scope of 0 would choose the hidden fields button, so the search falls back to the
    // text; scopes 1 to 3 are kept.
    m_choices.scope = options.searchType == 0 && !withFields ? textScope : options.searchType;
    m_choices.matchCase = options.matchCase;
    // Matches the order in which the strings were added: 0 is up, 1 is down.
    m_choices.direction = options.searchDirection ? 1 : 0;
    CSResizeModelessDialog::onInitDialog();
    fillRecent(findReplaceFindCombo, options.findHistory);
    fillRecent(findReplaceReplaceCombo, options.replaceHistory);
    applyScopeRule();
    return TRUE;
}

Status VFindReplaceDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchangeWith(exchange, m_choices);
}

void VFindReplaceDialog::applyScopeRule()
{
    // Reads the controls first, because the rule depends on the button just clicked.
    static_cast<void>(updateData(true));
    const bool text = m_choices.scope == textScope;
    for (const int id : textOnlyControls)
        EnableWindow(GetDlgItem(handle(), id), text);
}

void VFindReplaceDialog::rememberFindText()
{
    rememberRecentText(getFormulaWorkshopOptions().findHistory, m_choices.findText);
    fillRecent(findReplaceFindCombo, getFormulaWorkshopOptions().findHistory);
}

void VFindReplaceDialog::rememberReplaceText()
{
    rememberRecentText(getFormulaWorkshopOptions().replaceHistory, m_choices.replaceText);
    fillRecent(findReplaceReplaceCombo, getFormulaWorkshopOptions().replaceHistory);
}

void VFindReplaceDialog::postRequest() const
{
    // Posting lets the caller finish before the owner reacts, so the flags must still hold the
    // request when the message arrives.
    HWND owner = m_owner ? m_owner : GetParent(handle());
    if (owner)
        PostMessageW(owner, findRequestMessage, 0, 0);
}

void VFindReplaceDialog::act(bool findNext, bool replace, bool replaceAll)
{
    // When the controls can't be read, the three flags keep their old values and no request goes
    // out.
    if (!updateData(true))
        return;
    m_findNext = findNext;
    m_replace = replace;
    m_replaceAll = replaceAll;
    if (findNext) {
        const std::wstring text = m_choices.findText;
        rememberFindText();
        // Refilling the list shows its front entry, which is not the searched text if that was
        // already stored further back. With b, a stored, a search for a would leave b in the
        // field.
        SetDlgItemTextW(handle(), findReplaceFindCombo, text.c_str());
    }
    postRequest();
}

void VFindReplaceDialog::onOK()
{
    act(true, false, false);
}

void VFindReplaceDialog::onCancel()
{
    // Picks up the last choices, since the destructor stores m_choices and the controls are gone
    // by then.
    static_cast<void>(updateData(true));
    m_closing = true;
    // Must come before destroy(), as postRequest may need the live window to find its parent.
    postRequest();
    destroy();
}

bool VFindReplaceDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case findReplaceFieldsRadio:
        case findReplaceFunctionsRadio:
        case findReplaceOperatorsRadio:
        case findReplaceTextRadio: applyScopeRule(); return true;
        case findReplaceMarkAllButton:
            m_markAll = true;
            // Marking all is a find request with m_markAll set, so its text enters the history
            // too.
            act(true, false, false);
            return true;
        case findReplaceReplaceButton:
            m_markAll = false;
            act(false, true, false);
            return true;
        case findReplaceReplaceAllButton:
            m_markAll = false;
            act(false, false, true);
            return true;
        case findReplaceHelpButton:
            // Passes the click on as a command under the button's own id, leaving the help to the
            // owner.
            if (m_owner)
                PostMessageW(m_owner, WM_COMMAND, MAKEWPARAM(findReplaceHelpButton, 0), 0);
            return true;
        default: break;
        }
    }
    return CSResizeModelessDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
