// The logon sheet as opening a connection asks for it (LogonPrompt): the desktop user shows it on the connection's
// logon source. The module installs it at start-up.
#pragma once

#include "database/connections/LogonPrompt.h"

namespace zentyr::ui {

/// Status::ok when the user finished, with the answer in the source's records; Status::userCancelled; and
/// Status::notImplemented when the prompt has no source or the source gives nothing to show.
Status runLogonSheet(LogonPrompt& prompt, HWND parent = nullptr);

/// Installs the sheet as the desktop's answer to logon prompts, or with `on` false takes it away.
void installLogonSheet(bool on);

} // namespace zentyr::ui
