#include <windows.h>

extern "C" DWORD GetResDllVersion()
{
    return 0x0A000000;
}
