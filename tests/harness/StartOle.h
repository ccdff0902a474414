// OLE for the calling thread of a test program.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdio>

namespace zentyr::test {

/// Starts OLE on the calling thread. The programs of a run all start at once under one Wine server, and a start that
/// fails is tried again after a pause; one that fails every time is said with its code, since a program that ended here
/// would otherwise end with no word of why.
inline bool startOle()
{
    HRESULT result = OleInitialize(nullptr);
    for (int tries = 1; FAILED(result) && tries < 10; ++tries) {
        Sleep(500);
        result = OleInitialize(nullptr);
    }
    if (FAILED(result)) {
        std::printf("OLE did not start (%08lx)\n", static_cast<unsigned long>(result));
        std::fflush(stdout);
    }
    return SUCCEEDED(result);
}

} // namespace zentyr::test
