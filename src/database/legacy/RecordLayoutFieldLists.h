// The fields of a data source's record layout as the conversion of older saved data walks them: five lists, each in
// the order of the fields' numbers in the layout, each field with the bytes that its value takes in its part of the
// saved record. The record engine makes one per data source, fills it, reads the old and new record lengths from it
// and lets it go.
//
//     RefPtr<RecordLayoutFieldLists> lists(new RecordLayoutFieldLists);
//     lists->add(RecordLayoutList::databaseFields, slot);
//     lists->entry(RecordLayoutList::databaseFields, 0)->length();
#pragma once

#include "fields/ValueType.h"
#include "support/Status.h"
#include "support/objects/CSSortableObject.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class DSFieldSlotItem;

/// The parts of a saved record that the lists stand for.
enum class RecordLayoutList : std::uint8_t {
    constantDatabase,
    databaseFields,
    constantFormulas,
    recurringFormulas,
    furtherDatabase,
};

/// One field of a list; it sorts by its number in the layout.
class RecordLayoutFieldEntry final : public CSSortableObject
{
    DECLARE_CLASS(RecordLayoutFieldEntry, CSSortableObject)

public:
    RecordLayoutFieldEntry(ValueType valueType, const DSFieldSlotItem& field, std::uint32_t length,
                           std::uint32_t fieldNumber)
        : m_valueType(valueType), m_field(&field), m_length(length), m_fieldNumber(fieldNumber)
    {}

    bool isLessThan(const CSSortableObject& other) const override;
    std::uint32_t sortKey() const override { return m_fieldNumber; }

    ValueType valueType() const { return m_valueType; }
    const DSFieldSlotItem& field() const { return *m_field; }
    /// The bytes that its value takes in the record.
    std::uint32_t length() const { return m_length; }
    std::uint32_t fieldNumber() const { return m_fieldNumber; }

private:
    ValueType m_valueType;
    const DSFieldSlotItem* m_field;
    std::uint32_t m_length;
    std::uint32_t m_fieldNumber;
};

class RecordLayoutFieldLists final : public CSObject
{
    DECLARE_CLASS(RecordLayoutFieldLists, CSObject)

public:
    static constexpr std::size_t listCount = 5;
    /// The most bytes that a text takes in the database and recurring formula parts.
    static constexpr std::uint32_t longestText = 512;

    void addRef() { m_referenceCount.fetch_add(1); }
    /// The last release destroys the lists.
    void release();

    /// An entry for the field, after those whose numbers are not greater. Memory full when it cannot be made.
    Status add(RecordLayoutList list, const DSFieldSlotItem& field);
    std::span<const std::unique_ptr<RecordLayoutFieldEntry>> entries(RecordLayoutList list) const
    {
        return m_lists[static_cast<std::size_t>(list)];
    }
    /// Null beyond the last.
    const RecordLayoutFieldEntry* entry(RecordLayoutList list, std::uint16_t index) const;
    /// Takes out the first entry of the database fields that stands for the field; nothing when none does.
    void removeDatabaseField(const DSFieldSlotItem& field);

    /// The largest number of a recurring formula, which the record engine keeps with their list.
    std::uint16_t largestFormulaNumber() const { return m_largestFormulaNumber; }
    void setLargestFormulaNumber(std::uint16_t number) { m_largestFormulaNumber = number; }

    /// Made on the first request; a later request for more bytes makes it larger, never smaller.
    std::span<std::uint8_t> firstWorkBuffer(std::size_t size) { return workBuffer(m_firstBuffer, size); }
    std::span<std::uint8_t> secondWorkBuffer(std::size_t size) { return workBuffer(m_secondBuffer, size); }

private:
    ~RecordLayoutFieldLists() override = default;

    static std::span<std::uint8_t> workBuffer(std::vector<std::uint8_t>& buffer, std::size_t size);

    std::array<std::vector<std::unique_ptr<RecordLayoutFieldEntry>>, listCount> m_lists;
    std::uint16_t m_largestFormulaNumber = 0;
    std::vector<std::uint8_t> m_firstBuffer;
    std::vector<std::uint8_t> m_secondBuffer;
    std::atomic<std::uint32_t> m_referenceCount = 0;
};

} // namespace zentyr
