// The mail dialog of the mail destination (MailOptions.rc), which a job opened without options shows, as a prompted
// export's is: the To and Cc lists, the subject and the text of the mail.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/mapi/MailDestination.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog over `parent`. The To list must name someone: OK without an address keeps the dialog open on it.
/// On `chosen`, `mail` holds what the user wrote.
OptionsAnswer askMail(HWND parent, MailDestinationJob::Mail& mail, std::wstring& error);

} // namespace zentyr
