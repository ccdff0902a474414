// The seed query file of the older SQL query designer, which no program here writes: made from its layout by the
// writer of the tests (tests/harness/QueryFileRecords.h), so that the query file reader is given damaged input too;
// and the database section of an older report that holds its query file's copy (LegacyDatabaseRecords.h), so that
// damage meets the expansion of that copy.
#pragma once

#include <string>

namespace zentyr::stress {

/// A query file with two tables (fields, indexes, a logon, an extra record), a table of a skipped kind, a query
/// block, a select block with result items of both kinds, item notes, links, sorts and conditions with a parameter's
/// marker, the count records of minor version 1, marker records, result-column names, column descriptors and three
/// parameters; false if it could not be written.
bool makeQueryFileSeed(const std::wstring& path);

/// Whether the query file opens, reads and converts into a query definition.
bool readsQueryFile(const std::wstring& path);

/// The database section of an older report whose query file is missing, with the seed query file's copy packed in
/// records of its own; false if it could not be written.
bool makeReferredSectionSeed(const std::wstring& path);

/// Whether the section reads and the copy that it expands, when it is a query file's, reads and converts.
bool readsReferredSection(const std::wstring& path);

} // namespace zentyr::stress
