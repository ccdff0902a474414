// The ids of the mail dialog, read by its template (MailOptions.rc) and by its code.
#pragma once

#define mailOptionsDialog 100
#define mailToEdit 101
#define mailCcEdit 102
#define mailSubjectEdit 103
#define mailMessageEdit 104
