// The seed reports of the older forms: files that no program here writes, made from their layouts by the writer of
// the tests (tests/harness/LegacyReportRecords.h, tests/harness/ArchiveReportFile.h), so that the readers of older
// files are given damaged input too.
#pragma once

#include <cstdint>
#include <string>

namespace zentyr::stress {

/// A report of version 4 in the stream "CONTENTS" of a compound file, with its title, selection formulas, database
/// block and page setup; false if it could not be written.
bool makeVersion4Report(const std::wstring& path);

/// A report of a version before 4.0 (such as 3.0, or 1.5, before number styles had codes), which has no report
/// header, grouped on a Boolean field, with a formula whose format names its number style by the older byte, a sort,
/// a summary of the group and a grand total, a special field, a line and a box; false if it could not be written.
bool makeEarlyReport(const std::wstring& path, std::uint16_t major, std::uint16_t minor);

/// A report of version 5, whose Contents stream is an archive, with formulas, a line and a box, fields, a text object,
/// a picture of a BLOB column, a subreport, a chart and a cross-tab, the side streams of its identifiers and its grid
/// and saved data whose data source has its report state and the side streams of its later parts; false if it could not
/// be written.
bool makeVersion5Report(const std::wstring& path);

/// A report of version 6, of the same archive, whose saved data holds the records that its details show, read today
/// from a table that is gone once the file is written: a reading data source with its report state, its saved records
/// with texts of 8 bits and the memo values' entries in a stream of their own, the memo values in another and a
/// constant text in the constant records' stream; false if it could not be written.
bool makeVersion6Report(const std::wstring& path);

} // namespace zentyr::stress
