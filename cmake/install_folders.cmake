# The install rules make the folders they need with the installer's umask: under umask 077
# (cmake --install, and cpack staging the package) they would be 0700, closed to every other
# user. Installed files get their modes from the rules (data 0644, programs 0755) whatever the
# umask; the folders are made here first, 0755, before any rule runs. A folder that exists
# already (/usr/local/bin, 2775 on Debian) is left as it is.
#
# tzgm_make_install_folders(FOLDER...): folders relative to the prefix, or absolute.
function(tzgm_make_install_folders)
    set(folders "")
    foreach(folder ${ARGN})
        if(IS_ABSOLUTE ${folder})
            list(APPEND folders "${folder}")
        else()
            list(APPEND folders "\${CMAKE_INSTALL_PREFIX}/${folder}")
        endif()
    endforeach()
    install(CODE "set(tzgm_install_folders \"${folders}\")")
    install(CODE [[
        foreach(folder IN LISTS tzgm_install_folders)
            get_filename_component(folder "$ENV{DESTDIR}${folder}" ABSOLUTE)
            string(REPLACE "/" ";" parts "${folder}")
            set(path "")
            foreach(part IN LISTS parts)
                if(part STREQUAL "")
                    continue()
                endif()
                string(APPEND path "/${part}")
                if(NOT IS_DIRECTORY "${path}")
                    file(MAKE_DIRECTORY "${path}")
                    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
                endif()
            endforeach()
        endforeach()
    ]])
endfunction()
