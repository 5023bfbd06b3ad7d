# What "cmake --install" puts where: the program, its desktop entry, its icon
# and the AppStream metainfo in the places desktops look for them; the manual
# page, the bash completion, the systemd user units and the Debian documents.
# Two components: "program" (every plain install) and "service", the
# reference service, installed only when asked for (cpack makes the
# quorvel-service package of it).
include(GNUInstallDirs)

set(QUORVEL_APP_ID org.quorvel.Quorvel)
set(contrib ${PROJECT_SOURCE_DIR}/contrib)
set(QUORVEL_USER_UNIT_DIR lib/systemd/user
    CACHE STRING "Where the systemd user units go, relative to the install prefix")

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${contrib}/${QUORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${contrib}/${QUORVEL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
install(FILES ${contrib}/${QUORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${contrib}/bash-completion/quorvel
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT program)

# Manual pages and changelogs travel gzipped, as man and Debian expect; -n
# keeps the bytes the same from build to build.
set(QUORVEL_DOC_BUILD ${PROJECT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/src/app/quorvel.1 ${QUORVEL_DOC_BUILD}/quorvel.1 @ONLY)
configure_file(${contrib}/debian/changelog.in ${QUORVEL_DOC_BUILD}/changelog @ONLY)
foreach(doc quorvel.1 changelog)
    add_custom_command(OUTPUT ${QUORVEL_DOC_BUILD}/${doc}.gz
                       COMMAND gzip -9nf -k ${doc}
                       DEPENDS ${QUORVEL_DOC_BUILD}/${doc}
                       WORKING_DIRECTORY ${QUORVEL_DOC_BUILD})
endforeach()
add_custom_target(quorvel_docs ALL DEPENDS ${QUORVEL_DOC_BUILD}/quorvel.1.gz
                                           ${QUORVEL_DOC_BUILD}/changelog.gz)
install(FILES ${QUORVEL_DOC_BUILD}/quorvel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${contrib}/debian/copyright ${QUORVEL_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel COMPONENT program)

# The service unit names the installed program, whose prefix is known only
# when installing (cpack installs into /usr, a developer perhaps elsewhere).
install(CODE "set(QUORVEL_UNIT_SOURCE \"${contrib}/systemd/quorvel-run.service\")
              set(QUORVEL_UNIT_WORK \"${PROJECT_BINARY_DIR}/unit\")
              set(QUORVEL_UNIT_DIR \"${QUORVEL_USER_UNIT_DIR}\")
              set(QUORVEL_UNIT_BINDIR \"${CMAKE_INSTALL_BINDIR}\")"
        COMPONENT program)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallUserUnit.cmake COMPONENT program)
install(FILES ${contrib}/systemd/quorvel-run.timer
        DESTINATION ${QUORVEL_USER_UNIT_DIR} COMPONENT program)

include(cmake/QuorvelServiceInstall.cmake)
