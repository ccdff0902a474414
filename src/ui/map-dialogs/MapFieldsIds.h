// The ids of the Map Fields dialog. Plain macros, because the resource compiler reads them too.
#pragma once

#define mapFieldsTemplate 16895
#define mapFieldsPicture 22754

#define mapFieldsReportTree 17820
#define mapFieldsDatabaseTree 17821
#define mapFieldsMappedLabel 17822
#define mapFieldsMappedReportTree 17823
#define mapFieldsMappedDatabaseTree 17824
#define mapFieldsMatchType 17825
#define mapFieldsMap 17826
#define mapFieldsUnmap 17827
#define mapFieldsSeparator 17707
#define mapFieldsHelp 57670
