# The one-line rules that each folder's CMakeLists.txt uses. Sources are found, not listed.

# Lowest first. A tier may use itself and those before it.
set(ZENTYR_TIERS framework support engine designer ui automation)

# Adds every folder below `parent` that has a CMakeLists.txt.
function(zentyr_add_folders parent)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Makes the archive `name` of this folder's sources, apart from the Dll*.cpp files, which only a module may hold.
function(zentyr_archive name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/Dll[^/]*$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PRIVATE precompiled PUBLIC windows ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE windows ${ARGN})
    endif()
endfunction()

# Makes the module `name`.dll from the Dll*.cpp files and the export list in `folder`.
function(zentyr_module name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/Dll*.cpp ${folder}/*.def)
    add_library(${name} MODULE ${sources})
    target_link_libraries(${name} PRIVATE precompiled)
    # Exports go by their plain names in both word sizes.
    target_link_options(${name} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
    # Sections start on page boundaries in the file too, so that Wine's loader maps a module's pages from the file,
    # where it reads every section of one laid out more tightly into memory at each start of a process.
    target_link_options(${name} PRIVATE -Wl,--file-alignment,4096)
endfunction()

# Links all of the server's code up to and including `tier`. Whole archives, because a class may register itself.
function(zentyr_link_tiers target tier)
    foreach(each IN LISTS ZENTYR_TIERS)
        get_property(libraries GLOBAL PROPERTY ZENTYR_TIER_${each})
        foreach(library IN LISTS libraries)
            target_link_libraries(${target} PRIVATE ${library})
            get_target_property(type ${library} TYPE)
            if(type STREQUAL STATIC_LIBRARY)
                target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:${library}>,--no-whole-archive")
            endif()
        endforeach()
        if(each STREQUAL tier)
            break()
        endif()
    endforeach()
    target_link_libraries(${target} PRIVATE resources)
endfunction()

# zentyr_library(TIER tier [LINK library...]): a folder of src/, as an archive of the folder's name.
function(zentyr_library)
    cmake_parse_arguments(arg "" TIER LINK ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    zentyr_archive(${name} ${arg_LINK})
    add_dependencies(${name} type_library)
    set_property(GLOBAL APPEND PROPERTY ZENTYR_TIER_${arg_TIER} ${name})
    set_property(GLOBAL PROPERTY ZENTYR_TIER_OF_${name} ${arg_TIER})
endfunction()

# zentyr_companion(module [LINK library...]): a folder of companions/, as `module`.dll. Its tests link the archive
# `folder`_code.
function(zentyr_companion module)
    cmake_parse_arguments(arg "" "" LINK ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    zentyr_archive(${name}_code framework ${arg_LINK})
    zentyr_module(${module} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${module} PRIVATE ${name}_code)
    set_property(GLOBAL APPEND PROPERTY ZENTYR_COMPANIONS ${module})
endfunction()

# zentyr_keep_cairo_lookups(module): for a module that draws with cairo into printers' and metafiles' contexts, its
# question for the language pack module is answered once a process and the fonts that cairo makes stay loaded
# (src/framework/LanguagePackLookup.cpp and KeptCairoFonts.cpp, which the linker's --wrap puts in the system calls'
# place).
function(zentyr_keep_cairo_lookups module)
    if(ZENTYR_HOST MATCHES "^i686-")
        target_link_options(${module} PRIVATE -Wl,--wrap=GetModuleHandleW@4 -Wl,--wrap=CreateFontIndirectW@4)
    else()
        target_link_options(${module} PRIVATE -Wl,--wrap=GetModuleHandleW -Wl,--wrap=CreateFontIndirectW)
    endif()
endfunction()

# The server: every tier, behind the entry points in src/automation. The target `modules` is all that is shipped.
function(zentyr_server module)
    zentyr_module(${module} ${PROJECT_SOURCE_DIR}/src/automation)
    zentyr_link_tiers(${module} automation)
    get_property(companions GLOBAL PROPERTY ZENTYR_COMPANIONS)
    add_custom_target(modules)
    add_dependencies(modules ${module} ${companions})
endfunction()
