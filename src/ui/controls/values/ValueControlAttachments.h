// The controls of a condition dialog's value lists attach themselves to the dialog by item id: each is made with the
// dialog's attachments and its id, and the dialog attaches them all once its window exists; one made later (a list
// or a button that a combo box takes afterwards) attaches at once.
//
//     ValueControlAttachments attachments;                  // the dialog's
//     TMultiValueDropComboBox values(attachments, valueId);  // and its list and buttons, by id
//     values.attachList(listId); values.attachAddButton(addId); values.attachRemoveButton(removeId);
//     attachments.attachAll(dialog);                         // in the dialog's onInitDialog
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <vector>

namespace zentyr::ui {

class AttachedValueControl;

class ValueControlAttachments
{
public:
    /// Attaches every control to the dialog's item of its id; the first failure is the answer, and the others are
    /// still attached.
    Status attachAll(HWND dialog);
    /// Null until attachAll.
    HWND dialog() const { return m_dialog; }

private:
    friend class AttachedValueControl;
    void add(AttachedValueControl& control);
    void remove(AttachedValueControl& control);

    std::vector<AttachedValueControl*> m_controls;
    HWND m_dialog = nullptr;
};

/// The record that a control of the family keeps of its attachment.
class AttachedValueControl
{
public:
    AttachedValueControl(ValueControlAttachments* owner, int itemId);
    virtual ~AttachedValueControl();
    AttachedValueControl(const AttachedValueControl&) = delete;
    AttachedValueControl& operator=(const AttachedValueControl&) = delete;

    int itemId() const { return m_itemId; }
    ValueControlAttachments* owner() const { return m_owner; }
    /// Of the last attachment: Status::ok once attached.
    Status attachResult() const { return m_result; }

    /// Binds the control to the dialog's item, then runs its own start.
    Status attach(HWND dialog);

protected:
    virtual Status bindItem(HWND dialog, int id) = 0;
    virtual void afterAttach() {}

private:
    ValueControlAttachments* m_owner;
    int m_itemId;
    Status m_result = Status::notSupported;
};

} // namespace zentyr::ui
