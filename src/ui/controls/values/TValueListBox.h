// The list and the buttons that a value combo box of a condition dialog works with (TMultiValueComboBox.h): the list
// that collects the chosen values, and its Add and Remove buttons. Each tells its combo box what happens to it.
#pragma once

#include "ui/controls/lists/CSExtentListBox.h"
#include "ui/controls/values/ValueControlAttachments.h"

#include <string>
#include <string_view>

namespace zentyr::ui {

class TListValueComboBox;
class TMultiValueComboBox;

class TValueListBox final : public CSExtentListBox, public AttachedValueControl
{
public:
    using AttachedValueControl::AttachedValueControl;

    void setCombo(TListValueComboBox* combo) { m_combo = combo; }
    TListValueComboBox* combo() const { return m_combo; }
    /// Texts are found whatever their case unless this is set.
    void setExactCase(bool exact) { m_exactCase = exact; }

    /// The entry after `after` (from the first for -1) whose text is the text, wrapping around; -1 for none.
    int findExact(std::wstring_view text, int after = -1) const;
    std::wstring entryText(int entry) const;
    int count() const;
    int selection() const;

protected:
    Status bindItem(HWND dialog, int id) override { return subclassItem(dialog, id); }
    void afterAttach() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    TListValueComboBox* m_combo = nullptr;
    bool m_exactCase = false;
};

class TValueButton final : public Window, public AttachedValueControl
{
public:
    TValueButton(ValueControlAttachments* owner, int itemId, TMultiValueComboBox& combo)
        : AttachedValueControl(owner, itemId), m_combo(combo)
    {}

protected:
    Status bindItem(HWND dialog, int id) override { return subclassItem(dialog, id); }
    void afterAttach() override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    TMultiValueComboBox& m_combo;
};

} // namespace zentyr::ui
