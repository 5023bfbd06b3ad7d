# The Debian packages cpack makes from the install components:
#   quorvel_VERSION_ARCH.deb          the client ("program"), its run-time
#                                     libraries found by dpkg-shlibdeps
#   quorvel-service_VERSION_all.deb   the reference service ("service")
# tools/dev package builds them in Release mode into build/package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvel developers <dev@quorvel.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program service)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE quorvel)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quorvel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# QtKeychain reaches the Secret Service through libsecret, which it loads
# only when it runs; without a store the passwords stay in the settings file.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "libsecret-1-0, gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "keeps data-logger files in step with a web account
Quorvel keeps the text exports of data loggers and weather stations in step
with the user's account on a web service. It fetches only the records that
are new and appends them to the local files, moves whole files by FTP (zipped
or not), runs by hand, on a time grid or unattended from cron or a systemd
user timer, and keeps passwords in the desktop's secret store.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME quorvel-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION web)
set(CPACK_DEBIAN_SERVICE_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "php-cli, python3")
# add-user enciphers the FTP password with the client; the FTP server is
# pyftpdlib; a deployment runs wd.php under a web server.
set(CPACK_DEBIAN_SERVICE_PACKAGE_RECOMMENDS "quorvel, python3-pyftpdlib")
set(CPACK_DEBIAN_SERVICE_PACKAGE_SUGGESTS "nginx | apache2, php-fpm | libapache2-mod-php")
set(CPACK_DEBIAN_SERVICE_DESCRIPTION
    "reference web service for the Quorvel client
The service Quorvel speaks to: the script wd.php that answers the client's
exchanges, each user's configuration file and file list, an FTP server for
whole files, and the tools add-user (accounts), run (the whole service on
this computer) and simulate (a data logger that keeps writing). Installed
under /usr/share/quorvel-service; the data root is /var/lib/quorvel-service
unless QUORVEL_DATA or --data names another.")

include(CPack)
