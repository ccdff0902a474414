// Cairo is built with the C library's checked copies (memcpy and the like given the size of their target), which call
// __chk_fail where a copy would overrun its target. The module defines it itself, as the stack protector's library
// does, so that it does not take in that library's start-up as well: it seeds a stack guard that nothing here uses
// through the system's cryptographic provider, which each load of the module loaded and let go again.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void __chk_fail()
{
    std::fputs("*** buffer overflow detected ***: terminated\n", stderr);
    std::abort();
}
