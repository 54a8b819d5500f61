# Run by CPack on the staged tree of the package, before it is packed. CPack makes the folder
# of the prefix there itself, with the builder's umask (0700 under umask 077); every folder of
# the staged tree belongs to the package and is 0755 in it, like those the install rules make.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY}
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
