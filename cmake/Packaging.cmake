# The Debian package: scripts/package.sh (a release build, then cpack -G DEB), giving
# build/release/kavo_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kavo developers")
set(CPACK_PACKAGE_CONTACT "Kavo developers <dev@kavo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool for the dynamics of connected bodies")
# The extended description, wrapped as Debian asks: no line over 80 characters.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kavo sets and solves problems on up to three bodies on inclined planes and a\n"
    "table, joined by strings over pulleys, without friction. It ships the BMP to\n"
    "JPEG converter picvert and the folder opener folopen.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Qt and libjpeg come from the shared-library scan; what the programs start or draw with is
# named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-liberation, libqt6svg6, qt6-translations-l10n")
# Stripped, and without .comment and .note (packaging/CMakeLists.txt), as Debian strips.
set(CPACK_STRIP_FILES ON)
include(CPack)
