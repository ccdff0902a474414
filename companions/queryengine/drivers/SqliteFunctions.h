// Teaches an SQLite connection to compare and to summarise as reports do.
//
//     COLLATE report, COLLATE report_nocase     the order of the user's locale
//     report_sort_key(x),                       the same order as a key that compares byte by byte, which sorts
//     report_sort_key_nocase(x)                 many rows faster
//     report_text(x)                            a text without its trailing blanks
//     report_number(x), report_boolean(x),      the value that a rowset would give for a column of that type, in a
//     report_date(x), report_time(x),           form that compares rightly; times are cut to the second
//     report_datetime(x)
//     report_like(x, pattern, ignoreCase), report_starts_with(x, prefix, ignoreCase)
//     report_sum(x), report_avg(x)              added up in hundredths, so that money stays exact
//     var_samp(x), var_pop(x), stddev_samp(x), stddev_pop(x)
#pragma once

#include <sqlite3.h>

namespace zentyr::qe {

void installReportFunctions(sqlite3* connection);

} // namespace zentyr::qe
