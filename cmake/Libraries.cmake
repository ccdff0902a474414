# The libraries that scripts/build cross-builds (scripts/lib/libraries.sh), and those of Windows. All are archives, so
# a module takes from them only what it calls.

set(prefix ${ZENTYR_CACHE}/libraries-1/${ZENTYR_HOST})
include_directories(SYSTEM ${prefix}/include)
link_directories(${prefix}/lib)

add_library(windows INTERFACE)
target_link_libraries(windows INTERFACE
    advapi32 bcrypt comctl32 comdlg32 crypt32 gdi32 mpr msimg32 ole32 oleaut32 oledlg shell32 shlwapi user32 usp10 uuid version
    winspool)

add_library(pictures INTERFACE)
target_link_libraries(pictures INTERFACE -lpng16 -ltiff -ljpeg -lz)

add_library(sqlite INTERFACE)
target_link_libraries(sqlite INTERFACE -lsqlite3)

add_library(tidy INTERFACE)
target_compile_definitions(tidy INTERFACE TIDY_STATIC)
target_link_libraries(tidy INTERFACE -ltidy)

add_library(cairo INTERFACE)
target_compile_definitions(cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
target_link_libraries(cairo INTERFACE -lcairo -lpixman-1 -lssp -lz)
