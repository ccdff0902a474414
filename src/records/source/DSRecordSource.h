// Where the first pass takes its records from. A data source reads from exactly one source at a time, chosen in this
// order: the record blocks of an older report file that are being regenerated, the saved records of an earlier run
// (recycled), made-up values while the database is deferred, and the database's rowset.
//
// A source fills the record buffer that the data source gives it; the data source numbers the kept records.
#pragma once

#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSpilledFieldStore.h"
#include "support/Status.h"

#include <cstdint>
#include <span>

namespace zentyr {

class DSRecordBuffer;

class DSRecordSource
{
public:
    virtual ~DSRecordSource() = default;

    /// Puts the next record into `record`, whose stored blocks are cleared, all of their bytes zero (the value block
    /// may hold an earlier record's bytes where zeroesValueBlock); `taken` stays false at the end of the records.
    virtual Status fetch(DSRecordBuffer& record, bool& taken) = 0;
    /// The memo and BLOB values of the record last fetched.
    virtual Status fetchMemoAndBlobFields(DSRecordBuffer& record) = 0;
    /// Whether the record's formula values come with it, so that they need not be evaluated again.
    virtual bool deliversFormulaValues() const { return false; }
    /// Whether fetch zeroes the value block that it is handed, which then needs not be zeroed first.
    virtual bool zeroesValueBlock() const { return false; }
    /// Whether the source's records arrive in the report's sort order.
    virtual bool isSorted() const { return false; }
    /// Where the next fetch begins again at the first record.
    virtual Status rewind() { return Status::ok; }
    /// The texts of the record last fetched that were too long for it, which the saved records keep beside it.
    virtual std::span<const SRLongValue> longValues() const { return {}; }
    /// The memo and BLOB values of the record last fetched, numbered among the record's memo and BLOB fields.
    virtual std::span<const SpilledFieldValue> spilledValues() const { return {}; }
};

} // namespace zentyr
