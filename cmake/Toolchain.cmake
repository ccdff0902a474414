# clang and lld, for the MinGW-w64 target that ZENTYR_HOST names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTYR_HOST)

set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET ${ZENTYR_HOST})
set(CMAKE_RC_COMPILER ${ZENTYR_HOST}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -pthread")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -pthread")
