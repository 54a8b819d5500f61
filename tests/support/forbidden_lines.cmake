# cmake -DDIR=<folder> -DPATTERN=<regex> -DWHAT=<text> [-DALLOWED=<path;...>] [-DEXPECT_FAULTS=n]
#       -P forbidden_lines.cmake
#
# Fails when a line of a .h or .cpp file under DIR matches PATTERN, comments left out. ALLOWED
# names the files, relative to DIR, that may hold such lines. WHAT says in the failure what the
# lines do. With EXPECT_FAULTS the check passes only when it finds exactly that many lines,
# which shows on a folder of samples that it still notices each kind.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/dependency_check.cmake)
if(NOT IS_DIRECTORY "${DIR}")
    message(FATAL_ERROR "DIR is not a folder: ${DIR}")
endif()
if(NOT PATTERN)
    message(FATAL_ERROR "PATTERN is empty")
endif()

get_filename_component(dir "${DIR}" ABSOLUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${dir}" "${file}")
    if(shown IN_LIST ALLOWED)
        continue()
    endif()
    file(STRINGS "${file}" lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "//.*" "" code "${line}")
        if(code MATCHES "${PATTERN}")
            # A semicolon would split the fault in two in the list of faults.
            string(REPLACE ";" "" line "${line}")
            string(STRIP "${line}" line)
            list(APPEND faults "  ${shown}: ${line}")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
dependency_check_finish("${faults}" "${WHAT}" "${count} files checked: none ${WHAT}")
