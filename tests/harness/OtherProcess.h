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

/// The value of an environment variable of fewer than MAX_PATH characters; empty when there is none.
inline std::wstring environmentText(const wchar_t* name)
{
    wchar_t value[MAX_PATH]{};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

} // namespace zentyr::test
