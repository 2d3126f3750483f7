# Run by `cmake --install`: writes the launcher with the paths of the prefix being installed to,
# which is only known now (`--prefix` may differ from the configured one), and installs it.
# Set before this runs: LAUNCHER_TEMPLATE, LAUNCHER_OUTPUT, LAUNCHER_BINDIR, LAUNCHER_DATADIR.
foreach(kind BINDIR DATADIR)
  set(dir "${LAUNCHER_${kind}}")
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(${kind}_FULL "${dir}")
endforeach()

# Each path becomes one single-quoted shell word, whatever characters it holds.
function(shell_quote out text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
shell_quote(LAUNCH_PROGRAM "${BINDIR_FULL}/murmitron")
shell_quote(LAUNCH_DATA_DIR "${DATADIR_FULL}/murmitron")

configure_file("${LAUNCHER_TEMPLATE}" "${LAUNCHER_OUTPUT}" @ONLY)
file(INSTALL "${LAUNCHER_OUTPUT}" DESTINATION "${BINDIR_FULL}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)
