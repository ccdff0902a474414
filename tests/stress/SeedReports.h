// The sound reports that the damaged files are made from, beside the checked-in fixtures, made here by the project's
// own writers and saved with their records: one with groups, totals, formulas, drawings, a chart and a map of the
// totals by region and an empty subreport, which runs without its database, and one with pictures, pictures from the
// database, a picture object, subreports in place and on demand linked to it, HTML and rich text and highlighting, so
// that the readers of each are given damaged input too. Imported as a subreport, the second holds subreports nested in
// one. A third holds an OLAP grid over a cube, which its file names and the engine reads.
#pragma once

#include <string>

namespace zentyr {
class DSDataSourceBase;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::stress {

/// Reads the report's records as a print would, so that they are there to be saved; `source` is its data source.
bool readRecords(RDReportDocument& document, DSDataSourceBase*& source);

/// Writes the report to `path`; false if it could not, or if charts or maps are in memory, whose ids would change
/// the ones that the file's chart and map take.
bool makeGroupedSalesReport(const std::wstring& path);

/// Writes a report that holds an OLAP grid over the sales cube to `path`, saved without records: it reads the cube,
/// which stays, with its database, while the program runs. False if it could not.
bool makeOlapGridReport(const std::wstring& path);

/// Writes the report to `path` and its database, which its linked subreports read again, beside it; false if it could
/// not. Its pictures are the test fixtures'.
bool makeObjectsReport(const std::wstring& path);

/// The database that the checked-in report of every kind of object names, "sales.db" in the current folder, with a few
/// customers and orders.
bool makeSalesDatabase(const std::wstring& path);

} // namespace zentyr::stress
