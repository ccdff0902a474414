// Starts the desktop of the virtual display and keeps it until its input closes. The test runner starts it before the
// tests: when many programs make their first window at once, some of them start the desktop at the same time, and a
// program that loses that race has no display driver for the rest of its life. A desktop also closes a moment after
// its last program ends, so without a holder it could close and open again between tests.
//
// It prints "ready" once a window of its own has been made, and exits with 1 if none can be.

#include <windows.h>

#include <cstdio>

int main()
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        std::printf("No window could be made on the desktop (error %lu).\n", GetLastError());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    DestroyWindow(window);
    return 0;
}
