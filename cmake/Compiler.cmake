# The compiler's options, the precompiled header and the compiler cache.

if(DEFINED ENV{ZENTYR_CACHE})
    set(cache $ENV{ZENTYR_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache $ENV{XDG_CACHE_HOME}/zentyr)
else()
    set(cache $ENV{HOME}/.cache/zentyr)
endif()
set(ZENTYR_CACHE ${cache} CACHE PATH "What all checkouts share: libraries, precompiled headers, compiled objects")

set(ZENTYR_OPTIONS
    -std=c++20 -pthread -Wall -Wextra -Werror -Wno-missing-field-initializers
    -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0A00
    # Both word sizes must give the same digits.
    -msse2 -mfpmath=sse -ffp-contract=off)

if(ZENTYR_CHECKED)
    list(APPEND ZENTYR_OPTIONS -O0 -gdwarf-4 -gline-tables-only -fdebug-compilation-dir=. -D_GLIBCXX_ASSERTIONS
        -fsanitize=undefined -fsanitize-trap=undefined -fno-sanitize=vptr,function)
else()
    # No --gc-sections: on Windows the linker takes the initialiser of an inline variable that nothing names for
    # garbage, and persistent classes register themselves through such variables.
    list(APPEND ZENTYR_OPTIONS -O2 -DNDEBUG -ffunction-sections -fdata-sections)
endif()

add_compile_options(${ZENTYR_OPTIONS})
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
set(CMAKE_DEPFILE_FLAGS_CXX "-MMD -MT <DEP_TARGET> -MF <DEP_FILE>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_SHARED_MODULE_PREFIX "")

find_program(CCACHE ccache)
# The cache keeps no object whose headers changed while it was being compiled: it would be kept under the headers' new
# text, and found again for them, with the old text compiled into it.
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DIR=${ZENTYR_CACHE}/ccache CCACHE_MAXSIZE=10G
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

# Makes an interface target that precompiles Precompiled.h with the further options given.
#
# CMake's own precompiled headers hold the path of the checkout, so no object made with one is of use to another.
# Ours lives in the shared cache, under a name made from everything that goes into it.
function(zentyr_precompiled_header target)
    set(header ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Precompiled.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(READ ${header} text)
    set(command ${CMAKE_CXX_COMPILER} --target=${ZENTYR_HOST} ${ZENTYR_OPTIONS} ${ARGN})
    execute_process(COMMAND dpkg-query -W clang-19 mingw-w64-common g++-mingw-w64-*-posix googletest
        OUTPUT_VARIABLE versions ERROR_QUIET)
    string(SHA1 key "${text} ${command} ${versions} ${CMAKE_CXX_COMPILER_VERSION}")

    set(folder ${ZENTYR_CACHE}/precompiled/${key})
    file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${folder}/Precompiled.pch.sum)
        file(WRITE ${folder}/Precompiled.h "${text}")
        execute_process(COMMAND ${command} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
            -x c++-header ${folder}/Precompiled.h -o ${folder}/Precompiled.pch COMMAND_ERROR_IS_FATAL ANY)
        file(WRITE ${folder}/Precompiled.pch.sum ${key})
    endif()

    add_library(${target} INTERFACE)
    target_compile_options(${target} INTERFACE ${ARGN} "SHELL:-include-pch ${folder}/Precompiled.pch")
endfunction()

zentyr_precompiled_header(precompiled)
