// The records of an older report file's saved data as a source of the first pass (DSRecordSource.h): each old record,
// read in report order through DSLegacySavedRecords, becomes a current record, its database values moved from their
// places in the old layout to those of the current one. A report whose database is gone thus runs again on the records
// that the file was saved with.
//
//     DSLegacyRecordSource source(legacy, entries);   // entries: the current record's database fields
//     for (bool taken = true; taken;) RETURN_IF_ERROR(source.fetch(record, taken));
//
// An old value becomes the current one as it stands, but for a text, which is 8-bit in the ANSI code page and ended by
// a NUL (or by the record's end), and becomes UTF-16, cut to the current field's room in the record; a memo or a BLOB
// comes from the memo stream with its record, for the saved records to keep beside it. A field that the old records
// lack stays null.
#pragma once

#include "database/query/DSRowsetReader.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "records/source/DSRecordSource.h"

#include <vector>

namespace zentyr {

class DSLegacySavedRecords;

class DSLegacyRecordSource final : public DSRecordSource, private DSLegacyRecordAnalysis
{
public:
    /// The saved records must outlive the source.
    DSLegacyRecordSource(DSLegacySavedRecords& records, std::vector<RecordFieldEntry> entries);

    Status fetch(DSRecordBuffer& record, bool& taken) override;
    /// Into the record's holders as well, for a record buffer whose data source has slots for them.
    Status fetchMemoAndBlobFields(DSRecordBuffer& record) override;
    std::span<const SpilledFieldValue> spilledValues() const override { return m_spilled; }
    // The records come in the order of the run that saved them, which the converted report need not keep: the first
    // pass sorts them again, so the source does not say that they are sorted.
    Status rewind() override;

private:
    Status convertDatabasePart(std::span<const std::uint8_t> record, std::span<std::uint8_t> block) override;
    Status convertFormulaPart(std::span<const std::uint8_t> formulas, std::span<std::uint8_t> block) override;

    /// A current field and where its value lies in the old records.
    struct Move
    {
        RecordFieldEntry entry;
        std::uint16_t oldBit;
        std::uint32_t oldOffset;
        /// Among the current record's memo and BLOB fields.
        std::uint16_t memoOrdinal;
    };
    /// A memo's or BLOB's place in the memo stream, taken from the record last fetched.
    struct MemoPlace
    {
        const Move* move;
        std::uint32_t position;
        bool present;
    };
    /// The memo values of the record last fetched into m_memoBytes and m_spilled, and their presence bits.
    Status readMemos(std::span<std::uint8_t> block);

    DSLegacySavedRecords& m_records;
    std::vector<Move> m_moves;
    std::vector<MemoPlace> m_memos;
    std::vector<std::vector<std::byte>> m_memoBytes;
    std::vector<SpilledFieldValue> m_spilled;
};

} // namespace zentyr
