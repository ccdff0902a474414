/*
 * Keeps a list of pointers to controls and binds them to a dialog's items in one pass. A control
 * enters the list in its constructor and leaves it in its destructor, so the list owns nothing and
 * has to outlive its controls. attachAll calls attach on the entries whose last result is no
 * success, and attach runs afterAttach only once bindItem has succeeded.
 */
#include "ui/controls/values/ValueControlAttachments.h"

#include <algorithm>

namespace zentyr::ui {

Status ValueControlAttachments::attachAll(HWND dialog)
{
    m_dialog = dialog;
    Status first = Status::ok;
    // A control may take others as it attaches: they join the list, and are attached by their own addition.
    for (std::size_t index = 0; index < m_controls.size(); ++index) {
        // Read through the index each time: an addition during the loop can move the vector's
        // storage, which would break an iterator.
        AttachedValueControl& control = *m_controls[index];
        if (succeeded(control.attachResult()))
            continue;
        if (const Status status = control.attach(dialog); failed(status) && succeeded(first))
            first = status;
    }
    return first;
}

void ValueControlAttachments::add(AttachedValueControl& control)
{
    m_controls.push_back(&control);
}

void ValueControlAttachments::remove(AttachedValueControl& control)
{
    std::erase(m_controls, &control);
}

AttachedValueControl::AttachedValueControl(ValueControlAttachments* owner, int itemId)
    : m_owner(owner), m_itemId(itemId)
{
    if (m_owner)
        m_owner->add(*this);
}

AttachedValueControl::~AttachedValueControl()
{
    if (m_owner)
        m_owner->remove(*this);
}

Status AttachedValueControl::attach(HWND dialog)
{
    m_result = bindItem(dialog, m_itemId);
    if (succeeded(m_result))
        afterAttach();
    return m_result;
}

} // namespace zentyr::ui
