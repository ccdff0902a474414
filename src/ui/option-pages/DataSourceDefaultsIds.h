// The ids of the Data Source Defaults page of the Options sheet. Plain macros, because the resource compiler reads
// them too.
#pragma once

#define dataSourceDefaultsTemplate 16388
#define dataSourceDefaultsBrowseButton 16422
#define dataSourceDefaultsDirectoryEdit 16423
#define dataSourceDefaultsFilterEdit 16424
#define dataSourceDefaultsDictionaryBrowse 16436
#define dataSourceDefaultsDictionaryEdit 16437
#define dataSourceDefaultsDictionaryLabel 17674
