# The reference service as the "service" component: the PHP service and its
# tools under share/quorvel-service, its README and the Debian documents under
# share/doc/quorvel-service. Left out of a plain "cmake --install" (a desktop
# install wants the client alone); cpack packages it as quorvel-service.
set(service ${PROJECT_SOURCE_DIR}/server)
set(service_dir ${CMAKE_INSTALL_DATADIR}/quorvel-service)
set(service_doc ${CMAKE_INSTALL_DATADIR}/doc/quorvel-service)

install(PROGRAMS ${service}/add-user ${service}/run ${service}/simulate
        DESTINATION ${service_dir} COMPONENT service EXCLUDE_FROM_ALL)
install(FILES ${service}/router.php
        DESTINATION ${service_dir} COMPONENT service EXCLUDE_FROM_ALL)
# Whatever a run in the source tree left beside the code stays out.
install(DIRECTORY ${service}/lib ${service}/www ${service}/ftp
        DESTINATION ${service_dir} COMPONENT service EXCLUDE_FROM_ALL
        PATTERN __pycache__ EXCLUDE PATTERN "*.pyc" EXCLUDE)
# The deployment files (web server, FTP and systemd configurations), where
# the tree has them; their scripts stay executable.
install(DIRECTORY ${service}/deploy
        DESTINATION ${service_dir} COMPONENT service EXCLUDE_FROM_ALL
        USE_SOURCE_PERMISSIONS OPTIONAL
        PATTERN __pycache__ EXCLUDE PATTERN "*.pyc" EXCLUDE)
install(FILES ${service}/README.md ${contrib}/debian/copyright
              ${QUORVEL_DOC_BUILD}/changelog.gz
        DESTINATION ${service_doc} COMPONENT service EXCLUDE_FROM_ALL)

# The tools and wd.php keep their data beside the code ("data") unless told
# otherwise; installed, that place is a link to the system's folder for
# variable data, so accounts never land among the package's own files and
# survive its removal.
set(QUORVEL_SERVICE_DATA /var/lib/quorvel-service)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/service-data)
file(CREATE_LINK ${QUORVEL_SERVICE_DATA} ${PROJECT_BINARY_DIR}/service-data/data SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/service-data/data
        DESTINATION ${service_dir} COMPONENT service EXCLUDE_FROM_ALL)
install(DIRECTORY DESTINATION ${QUORVEL_SERVICE_DATA} COMPONENT service EXCLUDE_FROM_ALL)
