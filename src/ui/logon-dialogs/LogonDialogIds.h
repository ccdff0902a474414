// The ids of the logon sheet's templates and controls. Plain macros, because the resource compiler reads them too.
#pragma once

#define logonTabPageTemplate 104
#define logonAdvancedPageTemplate 105
#define logonEditValueTemplate 107

#define logonEditValueButton 1001
#define logonAddPropertyButton 1002
#define logonRemovePropertyButton 1003
#define logonPropertyList 1004
#define logonPropertyNameEdit 1005
#define logonPropertyValueEdit 1006

// Choose Query: where a report's missing query file went.
#define queryFileTemplate 16923
#define queryFilePathEdit 1064
#define queryFileBrowseButton 1065
#define queryFileUseCachedCheck 1066
#define queryFileMessageEdit 1067
