# cmake -DTEMPLATE=page.1.in -DOUTPUT=page.1.gz -DGZIP=gzip [-DVERSION=... -DPROGRAM_DIR=...
#       -DAUTOSTART_DIR=...] [-DHELP_PROGRAM=path -DHELP_NAME=name] -P compressed_doc.cmake
# Writes a manual page or a changelog from its template (@NAME@ stands for the value of NAME),
# compressed as Debian keeps them. With HELP_PROGRAM, what the program prints for --help takes
# the place of @HELP@, so a manual page cannot fall behind the program's own options.
set(HELP "")
if(HELP_PROGRAM)
    execute_process(COMMAND ${HELP_PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${HELP_PROGRAM} --help failed: ${result}")
    endif()
    # The usage line names the program as it was started: here, by its path in the build.
    string(REPLACE "${HELP_PROGRAM}" "${HELP_NAME}" help "${help}")
    string(STRIP "${help}" help)
    # As roff text: a backslash and a minus sign written out, and no line taken for a request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REPLACE "-" "\\-" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    set(HELP "${help}")
endif()
file(READ ${TEMPLATE} page)
string(CONFIGURE "${page}" page @ONLY)
get_filename_component(name ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${name} "${page}")
# -n: no name or time stamp in the archive, so the same page gives the same bytes.
execute_process(COMMAND ${GZIP} -9nc ${folder}/${name} OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${GZIP} failed on ${folder}/${name}: ${result}")
endif()
