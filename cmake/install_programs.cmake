# The programs a user runs, installed into the program folder, each with a command of the same
# name on PATH. The commands are relative links, so a staged tree (DESTDIR, the package) works
# wherever it lands; the programs resolve the link to find their folder.
file(RELATIVE_PATH tzgm_bin_to_programs /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TZGM_INSTALL_PROGRAM_DIR})
foreach(program tzGMConfig tzGMMonitor tzgm-vmouse tzgm-langedit)
    if(NOT TARGET ${program})
        continue()
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${TZGM_INSTALL_PROGRAM_DIR})
    install(CODE "
        set(tzgm_link \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
        message(STATUS \"Installing: \$ENV{DESTDIR}\${tzgm_link}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"${tzgm_bin_to_programs}/${program}\" \"\$ENV{DESTDIR}\${tzgm_link}\"
             SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${tzgm_link}\")
    ")
endforeach()
