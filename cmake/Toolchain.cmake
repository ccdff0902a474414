# clang and lld, for the MinGW-w64 target that ZENTYR_HOST names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTYR_HOST)

set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET ${ZENTYR_HOST})
set(CMAKE_RC_COMPILER ${ZENTYR_HOST}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -pthread")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -pthread")

# A 32-bit program has 2 GiB of addresses unless it says that it can use all four that a 64-bit Windows gives it. The
# test programs and the stress driver set aside a large range for their guard pages beside what the tests themselves
# use, and the driver's growth probe must pass its watchdog's 2 GiB before the addresses run out.
if(ZENTYR_HOST MATCHES "^i686-")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
endif()
