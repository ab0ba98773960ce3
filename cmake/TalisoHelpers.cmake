# Collects the sources of one folder; new files are picked up at the next build.
function(taliso_glob_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# CTest runs a GoogleTest executable whole, or split into shards that run side by side
# (GoogleTest's own sharding), each shard a process without a display. A process per test
# would spend most of the run starting processes; every test starts from the process state
# a fresh run has, so a shard runs its share in any order. ALONE names tests (GoogleTest
# filters) that each need a process of their own: a test that forks its process to run
# windows in the child must fork before the process has started Qt's drawing threads, which
# a forked child does not inherit and would wait for.
function(taliso_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SHARDS" "ALONE")
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    # The machine's printers are not the tests': unless a test starts a print system of
    # its own, the print dialogs find none and offer the PDF file.
    set(environment "QT_QPA_PLATFORM=offscreen;TALISO_BIN_DIR=${TALISO_BIN_DIR};TALISO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "CUPS_SERVER=${CMAKE_BINARY_DIR}/no-print-system.sock")
    if(TALISO_SANITIZE)
        # What the font and windowing libraries keep until exit is not ours to report.
        list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    endif()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ShardEnvironment.cpp)
    set(shard_arguments)
    if(ARG_ALONE)
        foreach(test IN LISTS ARG_ALONE)
            add_test(NAME ${target}.${test} COMMAND ${target} --gtest_filter=${test} WORKING_DIRECTORY ${TALISO_BIN_DIR})
            set_tests_properties(${target}.${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 900)
        endforeach()
        string(JOIN ":" alone ${ARG_ALONE})
        set(shard_arguments --gtest_filter=-${alone})
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        set(name ${target})
        set(shard_environment ${environment})
        if(ARG_SHARDS GREATER 1)
            math(EXPR number "${index} + 1")
            set(name "${target}.${number}-of-${ARG_SHARDS}")
            list(APPEND shard_environment "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${index}")
        endif()
        add_test(NAME ${name} COMMAND ${target} ${shard_arguments} WORKING_DIRECTORY ${TALISO_BIN_DIR})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${shard_environment}" TIMEOUT 900)
    endforeach()
endfunction()

# One test executable for the given test folders (a list, like the layers' folders they
# mirror), the libraries it links, and optionally SHARDS n (the processes it runs in) and
# ALONE tests (see taliso_discover_tests).
function(taliso_add_test_dir name dirs)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "SHARDS" "ALONE")
    set(sources)
    foreach(dir IN LISTS dirs)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main
        Threads::Threads)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALISO_BIN_DIR})
    taliso_discover_tests(${name} SHARDS ${ARG_SHARDS} ALONE ${ARG_ALONE})
endfunction()
