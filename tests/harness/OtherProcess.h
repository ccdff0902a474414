// A test of this program run in a process of its own, as another user would, and what it is told through the
// environment.
#pragma once

#include "framework/Handles.h"

#include <string>
#include <string_view>

#include <windows.h>

namespace zentyr::test {

/// Starts this program with only the (usually disabled) test `name`; the process's handle, or none when it could not
/// be started.
inline KernelHandle startTestProcess(std::wstring_view name)
{
    wchar_t program[MAX_PATH]{};
    if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0)
        return KernelHandle();
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" + std::wstring(name) +
                           L" --gtest_also_run_disabled_tests";
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return KernelHandle();
    CloseHandle(started.hThread);
    return KernelHandle(started.hProcess);
}

/// What runTestProcess gives for a test that could not be started, or did not end in time.
inline constexpr DWORD unfinishedTestProcess = 0xFFFFFFFF;

/// Runs this program's test `name` in a process of its own and waits at most `timeLimitMs` for it: its exit code, 0
/// when the test passed.
inline DWORD runTestProcess(std::wstring_view name, DWORD timeLimitMs)
{
    const KernelHandle process = startTestProcess(name);
    DWORD exitCode = unfinishedTestProcess;
    if (!process || WaitForSingleObject(process.get(), timeLimitMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.get(), &exitCode))
        return unfinishedTestProcess;
    return exitCode;
}

/// The value of an environment variable of fewer than MAX_PATH characters; empty when there is none.
inline std::wstring environmentText(const wchar_t* name)
{
    wchar_t value[MAX_PATH]{};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

} // namespace zentyr::test
