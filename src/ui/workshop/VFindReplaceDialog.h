// The Find dialog of the workshop's editors: it only collects what to find, what to put in its place, where to look
// (the field, function or operator tree, or the text), the case rule and the direction, and which action the user
// chose; after each action it posts `findRequestMessage` to its owner, which reads the request and carries it out.
// It keeps the fifteen last texts of each list and its last choices in the "Formula Workshop" options.
//
//     auto find = std::make_unique<VFindReplaceDialog>(editorFrame, FieldKind::formula);
//     find->create();                       // modeless
//     ...                                   // on findRequestMessage:
//     if (find->isFindNext()) search(find->findText(), find->scope(), find->matchCase(), find->isDirectionDown());
//
// The owner keeps the dialog; Close posts one last request with the closing flag, and then destroys the window.
#pragma once

#include "fields/FieldKind.h"
#include "ui/dialogs/CSModelessDialog.h"
#include "ui/dialogs/ControlBindings.h"

#include <array>
#include <string>

namespace zentyr::ui {

/// Posted to the owner after each action of the dialog.
inline constexpr UINT findRequestMessage = 0x630;

/// What the dialog shows and the owner reads.
struct FindChoices
{
    std::wstring findText;
    std::wstring replaceText;
    /// 0 fields, 1 functions, 2 operators, 3 the text.
    int scope = -1;
    bool matchCase = false;
    /// 0 up, 1 down.
    int direction = -1;
};

class VFindReplaceDialog final : public CSResizeModelessDialog
{
public:
    static constexpr std::size_t recentCount = 15;

    VFindReplaceDialog(HWND owner, FieldKind ownerKind);
    ~VFindReplaceDialog() override;

    const std::wstring& findText() const { return m_choices.findText; }
    const std::wstring& replaceText() const { return m_choices.replaceText; }
    int scope() const { return m_choices.scope; }
    bool matchCase() const { return m_choices.matchCase; }
    bool isDirectionDown() const { return m_choices.direction == 1; }
    bool isFindNext() const { return m_findNext; }
    bool isClosing() const { return m_closing; }
    bool isReplace() const { return m_replace; }
    bool isReplaceAll() const { return m_replaceAll; }
    bool isMarkAll() const { return m_markAll; }

    /// Puts the text at the head of its list of recent texts, unless it is empty or listed already.
    void rememberFindText();
    void rememberReplaceText();

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void applyScopeRule();
    void act(bool findNext, bool replace, bool replaceAll);
    void postRequest() const;
    void fillRecent(int comboId, const std::array<std::wstring, recentCount>& texts);

    bool m_findNext = false;
    bool m_closing = false;
    bool m_replace = false;
    bool m_replaceAll = false;
    bool m_markAll = false;
    FindChoices m_choices;
    FieldKind m_ownerKind;
    HWND m_owner;
    BoundControls<FindChoices> m_controls;
};

/// Puts a text at the head of a list of recent texts: an empty text, or one listed already, leaves it as it is.
void rememberRecentText(std::array<std::wstring, VFindReplaceDialog::recentCount>& texts, const std::wstring& text);

} // namespace zentyr::ui
