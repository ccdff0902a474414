// The ids of the XML options dialog, read by its template (XmlOptions.rc) and by its code.
#pragma once

#define xmlOptionsDialog 100
#define xmlFileNameEdit 101
#define xmlMultipleFilesCheck 102
