# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the install tree, made by `cpack` in the build folder.
# Included by the top-level CMakeLists.txt after cmake/Install.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorrel)
set(CPACK_PACKAGE_VENDOR "Vorrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Run a 16-entrant single-elimination tournament")
# The lines after the summary, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorrel is a one-window chart for an organiser running a knockout tournament
of up to sixteen entrants. The organiser types the entrants, shuffles them
into pairings, draws a game for every match from a games list, types the
scores and carries the winners forward with one click.
.
The chart is saved and loaded as a plain text file, which charts written on
Windows keep working with, and prints on one page.")
# Installed with DESTDIR under the package's own prefix, so that the games
# list goes to /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The chart needs a font, which no library it links names; names in Chinese,
# Japanese or Korean need one that holds their glyphs (Noto's, or the much
# smaller WenQuanYi Micro Hei), and emoji one with theirs in colour.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, fonts-noto-color-emoji")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "/etc/vorrel/games.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
include(CPack)
