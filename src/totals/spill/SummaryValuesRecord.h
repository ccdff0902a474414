// The summary-values record: the finished results of one DSSummaryValues in a spill file or in saved totals, little-
// endian, in the order of the set's descriptions, up to its first percentage base copy.
//
//     state map   two bits a summary, summary i in bits 2i and 2i+1 (least significant first): 1,0 no value; 0,1 the
//                 zero marker; 1,1 a compact value; 0,0 a full value
//     values      for each summary whose state is 0,0 or 1,1:
//                   number, currency   4-byte float when that gives the same double (compact), else 8-byte double
//                   32-bit unsigned    2 bytes up to 65535 (compact), else 4
//                   text               4-byte byte length (characters × 2 + 2), the characters and a terminator
//                   any other type     its fixed size, as in memory
//
// Totals saved by older versions hold an earlier form: one block, whose texts have no length and end at their
// terminator, and may be 8-bit.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class CSFileBase;
class DSSummaryValues;
class TotallerRecord;

/// The caller's scratch buffer, reused from record to record.
using SummaryScratch = std::vector<std::byte>;

/// Writes the record of a finished set at the file's position. On failure TotallerError::summaryWrite.
Status writeSummaryValues(const DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file);

/// Where a read record's values go: into a value set, or into a record as the values of their summary fields.
struct SummaryValuesTarget
{
    DSSummaryValues* values = nullptr;
    TotallerRecord* record = nullptr;
};

/// Reads a record of the current form at the file's position. `values` gives the descriptions, and receives the
/// results unless the target is a record. On failure TotallerError::summaryRead.
Status readSummaryValues(DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file, TotallerRecord* record,
                         bool wideStrings);

/// Reads a record of the earlier form: preceded by a 16-bit length when `hasLength`, else as many bytes as the largest
/// record of the set could take.
Status readSummaryValuesBlock(DSSummaryValues& values, SummaryScratch& scratch, CSFileBase& file,
                              TotallerRecord* record, bool wideStrings, bool hasLength);

} // namespace zentyr
