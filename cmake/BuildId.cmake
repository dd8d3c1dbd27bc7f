# The build's change-list number, shown beside the version in the settings screen and sent
# with support requests: the count of commits in the checkout, or 0 outside one. A target
# refreshes the header at every build and rewrites it only when the number changes, so a
# new commit recompiles the one file that reads it.
set(VOSTREL_BUILD_ID_HEADER "${CMAKE_BINARY_DIR}/generated/vostrel/BuildId.h")

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND git rev-list --count HEAD
        WORKING_DIRECTORY "${SOURCE_DIR}"
        OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT count MATCHES "^[0-9]+$")
        set(count 0)
    endif()
    set(text "#pragma once\n// Written by the build; do not edit.\n#define VOSTREL_CHANGE_LIST \"${count}\"\n")
    if(EXISTS "${HEADER}")
        file(READ "${HEADER}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${HEADER}" "${text}")
    endif()
    return()
endif()

add_custom_target(vostrel_build_id_refresh
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DHEADER=${VOSTREL_BUILD_ID_HEADER}"
            -P "${CMAKE_CURRENT_LIST_FILE}"
    BYPRODUCTS "${VOSTREL_BUILD_ID_HEADER}"
    VERBATIM)
# Link it and depend on vostrel_build_id_refresh to read the header.
add_library(vostrel_build_id INTERFACE)
target_include_directories(vostrel_build_id INTERFACE "${CMAKE_BINARY_DIR}/generated")
