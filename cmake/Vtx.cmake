# Shared target helpers: every target of ours builds with the same warnings (errors with
# VTX_WERROR) and sees the repository root as its include root ("platform/odbc/...").

function(vtx_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VTX_WERROR}>:-Werror>)
endfunction()

# vtx_add_library(name SOURCES ... [DEPENDS ...])
function(vtx_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    vtx_set_warnings(${name})
endfunction()

# Every program of the system lies in one folder, in the build as in an installation, so that
# each finds the others (and the files they ship) beside itself.
include(GNUInstallDirs)
set(VTX_PROGRAM_DIR ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})

function(vtx_add_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    vtx_set_warnings(${name})
endfunction()

# vtx_add_program(name SOURCES ... [DEPENDS ...] [DEVELOPER_TOOL]) - a program of the system, built
# into the program folder and installed into bin; a developer tool is built there too, not installed.
function(vtx_add_program name)
    cmake_parse_arguments(ARG "DEVELOPER_TOOL" "" "SOURCES;DEPENDS" ${ARGN})
    vtx_add_executable(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VTX_PROGRAM_DIR})
    if(NOT ARG_DEVELOPER_TOOL)
        install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endfunction()

# vtx_add_test_program(name SOURCES ... [DEPENDS ...]) - a helper program of the tests, built in
# its own folder of the build.
function(vtx_add_test_program name)
    vtx_add_executable(${name} ${ARGN})
endfunction()

# vtx_add_test(name SOURCES ... [DEPENDS ...] [ENVIRONMENT ...])
# One CTest entry per test binary; GUI code runs on Qt's offscreen platform and
# local time is pinned so that date tests do not depend on the machine.
function(vtx_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
    vtx_set_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Amsterdam;VTX_SOURCE_DIR=${PROJECT_SOURCE_DIR};VTX_BINARY_DIR=${PROJECT_BINARY_DIR};VTX_PROGRAM_DIR=${VTX_PROGRAM_DIR};${ARG_ENVIRONMENT}"
        TIMEOUT 600)
endfunction()

# vtx_add_benchmark(name SOURCES ... [DEPENDS ...])
function(vtx_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
    vtx_set_warnings(${name})
endfunction()
