// The bytes of one memo, BLOB or long string of a record, which do not fit in the record's blocks. The record values
// own their holders; a holder reads its bytes from the saved records' stream when first asked.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class CSFileBase;
class RDFieldDefinition;

class DSLongValueHolder
{
public:
    DSLongValueHolder(RDFieldDefinition* field, std::uint32_t recordOffset, std::uint32_t memoIndex = 0)
        : m_field(field), m_recordOffset(recordOffset), m_memoIndex(memoIndex)
    {}

    RDFieldDefinition* getField() const { return m_field; }
    std::uint32_t getRecordOffset() const { return m_recordOffset; }
    std::uint32_t getMemoIndex() const { return m_memoIndex; }
    void setMemoIndex(std::uint32_t index) { m_memoIndex = index; }

    /// Where the bytes lie: the data source says so before `load`. The stream must outlive the holder.
    void setSource(CSFileBase* stream, std::uint32_t position, std::uint32_t length);
    CSFileBase* getSource() const { return m_source; }
    std::uint32_t getPosition() const { return m_position; }
    /// In bytes; 0 is the empty value.
    std::uint32_t getLength() const { return m_length; }

    /// Reads the bytes from the source: a memo onto the heap, a BLOB into movable global memory. Does nothing when
    /// they are there or the length is 0.
    Status load();

    /// Takes a copy of the bytes as the value (a memo or long string given by the reader itself).
    void setBytes(const void* bytes, std::uint32_t length);
    void setGlobalHandle(GlobalMemory memory, std::uint32_t length);
    /// Null while there are none.
    const std::uint8_t* getBytes() const { return m_bytes.get(); }
    HGLOBAL getGlobalHandle() const { return m_global.get(); }
    void freeValue();

private:
    RDFieldDefinition* m_field;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    GlobalMemory m_global;
    CSFileBase* m_source = nullptr;
    std::uint32_t m_length = 0;
    std::uint32_t m_position = 0;
    std::uint32_t m_recordOffset;
    std::uint32_t m_memoIndex;
};

} // namespace zentyr
