// The ids of the ODBC options dialog, read by its template (OdbcOptions.rc) and by its code.
#pragma once

#define odbcOptionsDialog 100
#define odbcDataSourceEdit 101
#define odbcUserEdit 102
#define odbcPasswordEdit 103
#define odbcTableEdit 104
