# What the dependency checks (CMake scripts run as tests with cmake -P) share: reading the
# includes of a file and ending on the faults found.

# dependency_check_includes(<file> <var>): the headers <file> includes, as written.
function(dependency_check_includes file var)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(headers "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
        list(APPEND headers "${header}")
    endforeach()
    set(${var} "${headers}" PARENT_SCOPE)
endfunction()

# dependency_check_finish(<faults> <failure> <clean>): with EXPECT_FAULTS the check passes only
# when it found exactly that many faults, which shows on a folder of samples that it still
# notices each kind; without it any fault fails the check under <failure>, and none says <clean>.
function(dependency_check_finish faults failure clean)
    list(LENGTH faults count)
    list(JOIN faults "\n" text)
    if(DEFINED EXPECT_FAULTS)
        if(NOT count EQUAL EXPECT_FAULTS)
            message(FATAL_ERROR "expected ${EXPECT_FAULTS} faults, found ${count}:\n${text}")
        endif()
        message(STATUS "found the ${count} faults expected:\n${text}")
    elseif(faults)
        message(FATAL_ERROR "${failure}:\n${text}")
    else()
        message(STATUS "${clean}")
    endif()
endfunction()
