/*
 * Forwards each read to one of two reference-counted objects, chosen by the kind of field, while
 * both setters and the destructor swap references through one shared helper.
 */
#include "records/buffers/DSLinkedRecordBuffer.h"

#include "fields/RDFieldDefinition.h"

namespace zentyr {

DSLinkedRecordBuffer::~DSLinkedRecordBuffer()
{
    // The members are raw pointers, so setting null is what gives back a reference still held.
    setRunningTotalContext(nullptr);
    setLinkedRecord(nullptr);
}

Status DSLinkedRecordBuffer::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy,
                                           const RDFieldFormat* format, bool preferStored, const DSFieldSlot* slot,
                                           DSRecordWindow* window)
{
    // Cleared first, so that notImplemented never leaves an earlier value with the caller.
    value = nullptr;
    if (field.isRunningTotalField()) {
        if (!m_context)
            return Status::notImplemented;
        // The copy, format and slot arguments play no part in a running total.
        return m_context->getRunningTotalValue(field, value);
    }
    if (!m_linked)
        return Status::notImplemented;
    return m_linked->getFieldValue(field, value, wantCopy, format, preferStored, slot, window);
}

namespace {

/// Takes a reference of the new object before it lets go of the old one.
template <typename Counted>
void replaceCounted(Counted*& slot, Counted* object)
{
    if (object == slot)
        return;
    // If the old object held the last other reference to the new one, releasing first could
    // destroy it.
    if (object)
        object->addRef();
    if (slot)
        slot->release();
    slot = object;
}

} // namespace

void DSLinkedRecordBuffer::setRunningTotalContext(RunningTotalValues* context)
{
    replaceCounted(m_context, context);
}

void DSLinkedRecordBuffer::setLinkedRecord(DSRecordValues* record)
{
    replaceCounted(m_linked, record);
}

} // namespace zentyr
