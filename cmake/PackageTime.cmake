# Read by CPack as it starts: the package's file times are the last commit's, unless the caller
# already set SOURCE_DATE_EPOCH. Outside a git checkout (or without git) they are the time of the
# source tree's top-level CMakeLists.txt, so two packages of one checkout are still the same.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_ZENTRI_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT commit_time MATCHES "^[0-9]+$")
        file(TIMESTAMP "${CPACK_ZENTRI_SOURCE_DIR}/CMakeLists.txt" commit_time "%s" UTC)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
