# Common settings for every target of the project.

# The game relies on exact float32 behaviour (overflow, NaN, rounding), so the
# compiler may neither fuse operations nor assume finite values.
set(VOSTREL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
set(VOSTREL_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

# g++ 12 reports false bounds and overlap warnings inside the standard library's
# inlined string code once optimising; the sanitizer build checks bounds for real.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND VOSTREL_WARNINGS
        $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>
        $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>
        $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overread>
        $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

add_library(vostrel_options INTERFACE)
target_compile_options(vostrel_options INTERFACE ${VOSTREL_WARNINGS} ${VOSTREL_FLOAT_FLAGS})
target_compile_definitions(vostrel_options INTERFACE
    GLM_FORCE_LEFT_HANDED GLM_FORCE_DEPTH_ZERO_TO_ONE GLM_ENABLE_EXPERIMENTAL
    VOSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VOSTREL_ART_DIR="${VOSTREL_ART_DIR}" VOSTREL_ART_SCALE=${VOSTREL_ART_SCALE})
if(VOSTREL_SANITIZE)
    target_compile_options(vostrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vostrel_options INTERFACE -fsanitize=address,undefined)
endif()

# vostrel_add_layer(NAME DIRS dir... [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE regex...]):
# one library per layer, built from every source below its folders.
function(vostrel_add_layer name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE vostrel_options ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC vostrel_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(VOSTREL_PCH)
        target_precompile_headers(${name} PRIVATE
            <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map> <vector>)
    endif()
endfunction()

# vostrel_add_tests(NAME DIRS dir... DEPS ...): one test program per layer.
function(vostrel_add_tests name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    if(VOSTREL_PCH)
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector>)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}.")
endfunction()
