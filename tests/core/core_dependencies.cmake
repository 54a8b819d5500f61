# cmake -DCORE_DIR=<src/core> -DGUI_HEADER_DIRS=<dir|dir...> [-DEXPECT_FAULTS=n] -P core_dependencies.cmake
#
# Fails when a file of the core includes a concrete platform back end (a *_linux.h, *_sysfs.h or
# *_gnome.h header, the SQLite registry, the back ends in a gui/ folder) or anything of QtGui or QtWidgets. The core
# reaches the platform through its interfaces and factories only. A Qt header counts as QtGui
# or QtWidgets when one of those modules' include folders holds it, so no list of class names
# has to be kept up to date. With EXPECT_FAULTS the check passes only when it finds exactly that
# many forbidden includes, which shows on a folder of samples that it still notices each kind.
include(${CMAKE_CURRENT_LIST_DIR}/../support/dependency_check.cmake)
if(NOT IS_DIRECTORY "${CORE_DIR}")
    message(FATAL_ERROR "CORE_DIR is not a folder: ${CORE_DIR}")
endif()
string(REPLACE "|" ";" gui_dirs "${GUI_HEADER_DIRS}")

file(GLOB_RECURSE files LIST_DIRECTORIES false "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
    dependency_check_includes("${file}" headers)
    file(RELATIVE_PATH shown "${CORE_DIR}" "${file}")
    foreach(header IN LISTS headers)
        set(reason "")
        if(header MATCHES "_(linux|sysfs|gnome)\\.h$")
            set(reason "a Linux back end")
        elseif(header MATCHES "_sqlite\\.h$")
            set(reason "the SQLite registry back end")
        elseif(header MATCHES "^platform/([a-z_]+/)*gui/")
            set(reason "a back end that needs QtGui or QtWidgets")
        elseif(header MATCHES "^Qt(Gui|Widgets|OpenGL|OpenGLWidgets|Svg|SvgWidgets)(/|$)")
            set(reason "a module beyond QtCore")
        elseif(header MATCHES "^Q[A-Za-z0-9]*$")
            foreach(dir IN LISTS gui_dirs)
                if(EXISTS "${dir}/${header}")
                    get_filename_component(module "${dir}" NAME)
                    set(reason "a header of ${module}")
                endif()
            endforeach()
        endif()
        if(reason)
            list(APPEND faults "  ${shown}: includes ${header} (${reason})")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
dependency_check_finish("${faults}" "The core must reach the platform through its interfaces only"
                        "core dependencies clean: ${count} files")
