#include "records/buffers/DSLinkedRecordBuffer.h"

#include "fields/RDFieldDefinition.h"

namespace zentyr {

DSLinkedRecordBuffer::~DSLinkedRecordBuffer()
{
    setRunningTotalContext(nullptr);
    setLinkedRecord(nullptr);
}

Status DSLinkedRecordBuffer::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy,
                                           const RDFieldFormat* format, bool preferStored, const DSFieldSlot* slot,
                                           DSRecordWindow* window)
{
    value = nullptr;
    if (field.isRunningTotalField()) {
        if (!m_context)
            return Status::notImplemented;
        return m_context->getRunningTotalValue(field, value);
    }
    if (!m_linked)
        return Status::notImplemented;
    return m_linked->getFieldValue(field, value, wantCopy, format, preferStored, slot, window);
}

void DSLinkedRecordBuffer::setRunningTotalContext(RunningTotalValues* context)
{
    if (context == m_context)
        return;
    if (context)
        context->addRef();
    if (m_context)
        m_context->release();
    m_context = context;
}

void DSLinkedRecordBuffer::setLinkedRecord(DSRecordValues* record)
{
    if (record == m_linked)
        return;
    if (record)
        record->addRef();
    if (m_linked)
        m_linked->release();
    m_linked = record;
}

} // namespace zentyr
