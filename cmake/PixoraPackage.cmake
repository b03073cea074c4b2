# The Debian package pixora_<version>_amd64.deb, made by `./dev package` (cpack in the release build).
# Its dependencies are computed from the programs (dpkg-shlibdeps) plus what they load at run time;
# the programs are stripped and their debug information goes into pixora-dbgsym_<version>_amd64.ddeb.
include(GNUInstallDirs)

# What Debian wants beside the files: the copyright and a compressed changelog.
set(package_doc ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog ${package_doc}/changelog COPYONLY)
add_custom_command(OUTPUT ${package_doc}/changelog.gz
                   COMMAND gzip -9nkf ${package_doc}/changelog
                   DEPENDS ${package_doc}/changelog)
add_custom_target(package_doc ALL DEPENDS ${package_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${package_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pixora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixora)
set(CPACK_PACKAGE_VENDOR Veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Veltrane <pixora@veltrane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[screen-capture workstation with a Korean user interface
Pixora captures the whole screen, an area dragged on a frozen copy of the
screen, the active window, a window picked with the mouse or a whole web page.
Every capture becomes an image page that can be zoomed, cropped, marked up,
copied, printed through report templates and saved as JPEG, PNG or BMP, one by
one or all at once. An address book sends pictures as MMS messages through an
HTTP gateway.

The command `pixora --capture` takes a picture without opening the window.]=])
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the SQLite driver, the web engine's helper process, the
# Korean fonts of the interface.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6webenginecore6-bin, fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The debug package takes the debug information out of the programs and strips them; stripping them
# before (CPACK_STRIP_FILES) would leave it nothing to take.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
