// Turns what a case must not do into a fault that names the case: a crash, an abort, a hang, a huge block or a process
// that grows without bound. Each ends the program with a backtrace and exit code 3.
#pragma once

#include <string>

namespace zentyr::stress {

/// Installs the handlers and starts the watching thread, which watches the calling thread.
void startWatchdog();

/// Says what the program is doing now, for the fault's message, and gives it `seconds` of work to do it.
void beginCase(std::string description, unsigned seconds);

/// Nothing is being watched until the next case.
void endCase();

} // namespace zentyr::stress
