// Ends a program that crashed, hung or asked for too much with a backtrace, which scripts/lib/run_tests.py turns into
// source lines.
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::test {

/// Prints "REASON in WHERE" and the frames of `context`, then ends the process with exit code 3.
[[noreturn]] void stopWithBacktrace(const char* reason, const char* where, CONTEXT context);

/// The same, from the caller's own frame.
[[noreturn]] void stopHereWithBacktrace(const char* reason, const char* where);

/// Suspends a thread and ends the process with its backtrace.
[[noreturn]] void stopThreadWithBacktrace(DWORD threadId, const char* reason, const char* where);

/// From now on a crash, an undefined behaviour trap or an abort ends the process so, `where` naming what it was doing.
void stopOnCrashes(std::string (*where)());

} // namespace zentyr::test
