# Run by "cmake --install": writes quorvel-run.service with ExecStart naming
# the program where this install puts it, and installs it beside the timer.
# Set before: QUORVEL_UNIT_SOURCE, QUORVEL_UNIT_WORK, QUORVEL_UNIT_DIR and
# QUORVEL_UNIT_BINDIR (both relative to the prefix). A function, so that its
# names cannot meet the component names cmake_install.cmake compares.
function(quorvel_install_user_unit)
    file(READ ${QUORVEL_UNIT_SOURCE} unit)
    set(program "${CMAKE_INSTALL_PREFIX}/${QUORVEL_UNIT_BINDIR}/quorvel")
    string(REGEX REPLACE "\nExecStart=[^ \n]*quorvel " "\nExecStart=${program} " installed
                         "${unit}")
    if("${installed}" STREQUAL "${unit}")
        message(FATAL_ERROR "${QUORVEL_UNIT_SOURCE}: no ExecStart line that starts quorvel")
    endif()
    file(WRITE ${QUORVEL_UNIT_WORK}/quorvel-run.service "${installed}")
    file(INSTALL ${QUORVEL_UNIT_WORK}/quorvel-run.service
         DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUORVEL_UNIT_DIR}")
endfunction()
quorvel_install_user_unit()
