# What is generated: the type library with its C++ header, and the string table.
#
#   type_library   a target that makes "interfaces/ZentyrReports.h"
#   resources      link it to embed the type library and the strings

set(generated ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${generated}/interfaces)

file(GLOB_RECURSE idl_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/interfaces/*.idl)
set(idl ${PROJECT_SOURCE_DIR}/interfaces/ZentyrReports.idl)
set(widl ${ZENTYR_HOST}-widl -I ${PROJECT_SOURCE_DIR}/interfaces -I ${PROJECT_SOURCE_DIR}
    -I /usr/include/wine/wine/windows -L /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
set(tlb ${generated}/ZentyrReports.tlb)
add_custom_command(OUTPUT ${generated}/interfaces/ZentyrReports.h ${generated}/ZentyrReportsIds.cpp ${tlb}
    COMMAND ${widl} -h -o ${generated}/interfaces/ZentyrReports.h ${idl}
    COMMAND ${widl} -u -o ${generated}/ZentyrReportsIds.cpp ${idl}
    COMMAND ${widl} -t -o ${tlb} ${idl}
    DEPENDS ${idl_files} COMMENT "Compiling the type library")
add_library(type_library STATIC ${generated}/ZentyrReportsIds.cpp)

add_custom_target(string_table
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/string_table.py ${PROJECT_SOURCE_DIR}/src ${generated}/Strings.rc
    BYPRODUCTS ${generated}/Strings.rc COMMENT "Gathering the string table")

set(script ${PROJECT_SOURCE_DIR}/src/automation/ztdesrt.rc)
# The pictures of the folders' resources, and the chart templates. The scripts and headers that the server's script
# includes, from whatever folder, are listed by the preprocessor as it reads them.
file(GLOB_RECURSE script_parts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/resources/*)
file(GLOB chart_templates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/charts/*.3tf)
set(script_includes ${generated}/Script.d)
set(list_includes -MD -MF ${script_includes} -MT ${generated}/Resources.o)
list(TRANSFORM list_includes PREPEND --preprocessor-arg=)
add_custom_command(OUTPUT ${generated}/Resources.o
    COMMAND ${CMAKE_RC_COMPILER} ${list_includes} -I ${generated} -I ${PROJECT_SOURCE_DIR}/src
        -O res ${script} ${generated}/Script.res
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/chart_templates.py ${generated}/Script.res
        ${PROJECT_SOURCE_DIR}/resources/charts ${generated}/Resources.res
    COMMAND ${CMAKE_RC_COMPILER} -J res -O coff ${generated}/Resources.res ${generated}/Resources.o
    DEPENDS ${script} ${script_parts} ${generated}/Strings.rc ${tlb} ${chart_templates}
        ${CMAKE_CURRENT_LIST_DIR}/chart_templates.py
    DEPFILE ${script_includes}
    COMMENT "Compiling the resources")
add_custom_target(resource_object DEPENDS ${generated}/Resources.o)
add_dependencies(resource_object string_table type_library)

add_library(resources INTERFACE)
target_link_libraries(resources INTERFACE ${generated}/Resources.o type_library)
add_dependencies(resources resource_object)
