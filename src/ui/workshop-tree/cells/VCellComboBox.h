// The in-place editor of a cell of a VCellListCtrl that takes one of a list of values: a combo box over the cell,
// whose drop-down list shows pictures (VImageListBox). Enter ends the edit, Escape cancels it; losing the focus
// reports to the list's parent (LVN_ENDLABELEDITW): the old text with -2 when nothing changed or the edit was
// cancelled, the chosen entry's text with its position, the typed text with -1 where free text is allowed, else -3.
#pragma once

#include "ui/window/Window.h"
#include "ui/workshop-tree/cells/VImageListBox.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

class VCellComboBox : public Window
{
public:
    /// What an index that selects no entry is.
    static constexpr int noEntry = 0xFFFF;
    /// The parameters of the report that say how the edit ended without an entry.
    static constexpr LPARAM unchanged = -2;
    static constexpr LPARAM typedText = -1;
    static constexpr LPARAM refused = -3;

    VCellComboBox();
    ~VCellComboBox() override;

    /// With `empty` the text is emptied; else an index below noEntry selects that entry, and any other shows the old
    /// text.
    void beginEdit(std::wstring oldText, int row, int column, bool empty, int index);
    int addEntry(std::wstring text, std::uint32_t value, int image);
    std::uint32_t getEntryValue(int position) const;
    void deleteEntry(int position);
    void deleteAllEntries();
    void clearSelection();
    void endEdit();
    void setFreeText(bool freeText) { m_freeText = freeText; }
    void setDropImageList(HIMAGELIST images) { m_list.setImageList(images); }
    void setDropLayout(int imageWidth, int imageGap, int textGap) { m_list.setLayout(imageWidth, imageGap, textGap); }
    bool isCancelled() const { return m_cancelled; }
    bool isChanged() const { return m_changed; }

    bool preTranslateMessage(MSG& message) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    bool onKey(WPARAM key);
    void report();
    std::wstring text() const;
    int selection() const;

    int m_row = 0;
    int m_column = 0;
    bool m_cancelled = false;
    bool m_arrowUsed = false;
    std::wstring m_oldText;
    bool m_freeText = true;
    bool m_changed = false;
    std::vector<std::unique_ptr<VImageListEntry>> m_entries;
    VImageListBox m_list;
};

} // namespace zentyr::ui
