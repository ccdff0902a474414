// The list of words that complete the one typed in a workshop editor, shown under the word. It follows the typing
// (the editor keeps the focus and tells the list), moves its selection with the arrow and page keys, and tells the
// editor frame to commit the word chosen with `completionCommitMessage`.
//
//     VCompletionList list(frame.handle(), {x, y}, candidates);
//     list.create();
//     list.selectPrefix(L"tot");
//     list.navigate(VK_DOWN);
#pragma once

#include "ui/dialogs/CSDialog.h"

#include <string>
#include <vector>

namespace zentyr::ui {

/// To the editor frame: commit the word chosen.
inline constexpr UINT completionCommitMessage = 1587;

class VCompletionList final : public CSDialog
{
public:
    VCompletionList(HWND editorFrame, POINT screen, std::vector<std::wstring> candidates);
    ~VCompletionList() override;

    Status create() { return Dialog::create(m_frame); }
    void setCandidates(std::vector<std::wstring> candidates);
    void selectPrefix(const std::wstring& prefix);
    /// Up, Down, Page Up or Page Down.
    void navigate(WPARAM key);
    /// -1 when nothing is selected.
    int selectedIndex() const;
    const std::vector<std::wstring>& candidates() const { return m_candidates; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override { destroyWindow(); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fill();
    void place();

    HWND m_frame;
    POINT m_position;
    std::vector<std::wstring> m_candidates;
};

} // namespace zentyr::ui
