// The sound reports that the damaged files are made from, beside the checked-in fixtures: one made here by the
// project's own writers, with groups, totals, formulas and drawings, saved with its records so that it runs without
// its database.
#pragma once

#include <string>

namespace zentyr::stress {

/// Writes the report to `path`; false if it could not.
bool makeGroupedSalesReport(const std::wstring& path);

/// The database that the checked-in report of every kind of object names, "sales.db" in the current folder, with a few
/// customers and orders.
bool makeSalesDatabase(const std::wstring& path);

} // namespace zentyr::stress
