# The Debian package of the editor: `cpack -G DEB` in the build folder makes zentri-deviza_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentri-deviza)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The authors of Zentri DevizaV")
# Who answers for the package: a name and an address, as Debian's Maintainer field wants them.
set(ZENTRI_MAINTAINER "Zentri DevizaV maintainers <zentri-deviza@users.noreply.github.com>"
    CACHE STRING "The Debian package's Maintainer: a name and an address in angle brackets")
set(CPACK_PACKAGE_CONTACT "${ZENTRI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTRI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for plugins of the Zentri settings application")
# The package installs into the system's own tree, where the desktop, the MIME database and man
# look; the build's RelWithDebInfo symbols stay in the build folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Lines of the extended description stay within 80 columns; an empty line parts paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Zentri DevizaV composes plugins for Zentri, the settings application for
Symbian phones. A plugin is a titled, ordered list of tweaks, each naming one
Central Repository setting of the phone: its repository UID and key, its value
type, how Zentri presents it, its limits and, optionally, named choices. The
editor saves a plugin as a .zrk package, a ZIP archive holding the plugin's
descriptor and the binary repository file the phone loads, opens packages back
and can register itself as the program that opens .zrk files.

The package also holds zentri-deviza-cli, a command-line companion that checks
packages, converts them to and from JSON and prints repository files as text.]])
# Depends comes from the libraries the programs link (dpkg-shlibdeps, from dpkg-dev), and the
# window's font: its fixed layout is drawn for Tahoma (fonts-wine), and in a wider fallback font
# its captions are cut. DejaVu draws other scripts, Qt's own dialogs speak Russian with
# qt6-translations-l10n, Wayland sessions need Qt's plugin, and registering the editor for .zrk
# files runs update-mime-database (shared-mime-info).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core, qt6-translations-l10n, shared-mime-info")
# postinst and postrm refresh the MIME and desktop databases. Debian's triggers do the same, so
# each tool runs only when it is there and its failure leaves the install standing.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/debian/postinst ${PROJECT_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps manual pages and the changelog compressed (gzip -9n, no name or time stamp, so the
# package is the same from build to build) and the programs without the compiler's .comment
# notes; a plain install keeps them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake ${CMAKE_CURRENT_LIST_DIR}/StripComments.cmake)
# The time written into the package for its files is the last commit's (SOURCE_DATE_EPOCH, which
# CPack honours), so two builds of one commit make the same package.
set(CPACK_ZENTRI_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)

include(CPack)
