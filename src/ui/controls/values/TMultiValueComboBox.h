// The value combo boxes of the condition dialogs ("is one of", specified order, named groups): a combo box in which a
// value is chosen or typed, and, for a list of values, the list box that collects them with its Add and Remove
// buttons (TValueListBox.h). All attach to the dialog by item id (ValueControlAttachments.h).
//
// - TValueComboBox: the combo box alone, with the flags that it hands on.
// - TListValueComboBox: with a list box beside it; the list's operations answer -1 or nothing without one.
// - TMultiValueComboBox: Add puts the edit text in the list (once: a text already there is only selected), Remove
//   takes the selected value out. Behaviour flags: a removed value goes back into the edit field; a double-click in
//   the list removes; the Delete key in the list removes; a value chosen from the drop-down list stays in the edit
//   field after it has been added.
// - TMultiValueDropComboBox: closing the drop-down list on an entry adds it.
// - TMultiValueEntryComboBox: while it has the focus, Add is the dialog's default button, so that Enter adds the
//   typed value; the dialog's own default comes back when the focus leaves.
#pragma once

#include "ui/controls/lists/CSOwnerDrawComboBox.h"
#include "ui/controls/values/TValueListBox.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentyr::ui {

/// The behaviour flags of a multi-value combo box.
enum class MultiValueFlag : std::uint16_t {
    putBackRemoved = 1 << 0,
    removeOnDoubleClick = 1 << 1,
    removeOnDeleteKey = 1 << 2,
    keepChosenText = 1 << 3,
};

/// Sets the edit text once the combo box has finished its own handling of a selection.
inline constexpr UINT setEditTextMessage = WM_USER + 123;

class TValueComboBox : public CSOwnerDrawComboBox, public AttachedValueControl
{
public:
    TValueComboBox(ValueControlAttachments* owner, int itemId, std::uint32_t flags = 0)
        : AttachedValueControl(owner, itemId), m_flags(flags)
    {}

protected:
    Status bindItem(HWND dialog, int id) override { return subclassItem(dialog, id); }

    std::uint32_t m_flags;
};

class TListValueComboBox : public TValueComboBox
{
public:
    using TValueComboBox::TValueComboBox;
    ~TListValueComboBox() override;

    /// Makes the list box of the dialog item its list.
    void attachList(int itemId);
    /// The list that it works with; null for none.
    void setList(TValueListBox* list);
    TValueListBox* list() const { return m_list; }

    /// What a list's change of contents or selection, and its notifications, mean to the combo box.
    virtual void onListChanged() {}
    virtual void onListNotification(int code) { static_cast<void>(code); }
    virtual void onListDeleteKey() {}

    /// The text of an entry of its own drop-down list.
    virtual std::wstring entryText(int entry) const;
    /// Enables it and its list together.
    void enableWithList(bool enable);
    /// A list box message (LB_ADDSTRING, LB_GETCURSEL ...) for the attached list; LB_ERR without one.
    LRESULT sendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    virtual void refreshButtons() {}

protected:
    void afterAttach() override { refreshButtons(); }

private:
    std::unique_ptr<TValueListBox> m_ownList;
    TValueListBox* m_list = nullptr;
};

class TMultiValueComboBox : public TListValueComboBox
{
public:
    TMultiValueComboBox(ValueControlAttachments* owner, int itemId, std::uint16_t behaviour = 0,
                        std::uint32_t flags = 0)
        : TListValueComboBox(owner, itemId, flags), m_behaviour(behaviour)
    {}

    std::uint16_t behaviour() const { return m_behaviour; }
    void setBehaviour(std::uint16_t behaviour) { m_behaviour = behaviour; }
    bool has(MultiValueFlag flag) const { return (m_behaviour & static_cast<std::uint16_t>(flag)) != 0; }

    void attachAddButton(int itemId);
    void attachRemoveButton(int itemId);
    TValueButton* addButton() const { return m_add.get(); }
    TValueButton* removeButton() const { return m_remove.get(); }

    /// The edit text goes into the list.
    void addEditText();
    /// The entry of the drop-down list goes into the list.
    void addComboEntry(int entry);
    /// Selects the text in the list, adding it when it is not there, and empties the edit field. Nothing for null.
    void addValueText(const wchar_t* text);
    /// Takes the selected value out of the list; with `putBack` its text goes into the edit field and the focus to
    /// the combo box, else the entry at its place is selected.
    void removeSelected(bool putBack);
    /// Sets the edit text after the combo box's own handling of the current message.
    void postEditText(const wchar_t* text);

    void refreshButtons() override;
    void onListChanged() override { refreshRemove(); }
    void onListNotification(int code) override;
    void onListDeleteKey() override;
    void onButtonClicked(const TValueButton& button);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    /// The combo box's own notification, after the family's handling.
    virtual void onComboNotification(int code) { static_cast<void>(code); }

private:
    void refreshAdd();
    void refreshRemove();
    std::unique_ptr<TValueButton> attachButton(int itemId);

    std::uint16_t m_behaviour;
    std::unique_ptr<TValueButton> m_add;
    std::unique_ptr<TValueButton> m_remove;
    std::wstring m_postedText;
};

class TMultiValueDropComboBox : public TMultiValueComboBox
{
public:
    using TMultiValueComboBox::TMultiValueComboBox;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void onComboNotification(int code) override;
};

class TMultiValueEntryComboBox : public TMultiValueComboBox
{
public:
    using TMultiValueComboBox::TMultiValueComboBox;

protected:
    void onComboNotification(int code) override;

private:
    void onFocusGained();
    void onFocusLost();

    int m_previousDefault = 0;
    bool m_hadDefault = false;
};

} // namespace zentyr::ui
