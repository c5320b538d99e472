# SPDX-License-Identifier: GPL-3.0-or-later
# The install tree, the Linux way: the program in its own directory, reached
# through a link in bin/, the games list as a configuration file, a desktop
# entry, icons, metainfo, the manual page and the Debian documentation.
# Included by the top-level CMakeLists.txt once the program is defined.

set(VORREL_PROGRAM_DIR lib/vorrel)
set(VORREL_APP_ID org.vorrel.Vorrel)
install(TARGETS vorrel RUNTIME DESTINATION ${VORREL_PROGRAM_DIR})
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/link)
file(CREATE_LINK ../${VORREL_PROGRAM_DIR}/vorrel ${CMAKE_CURRENT_BINARY_DIR}/link/vorrel SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/link/vorrel DESTINATION bin)
# The desktop entry names the program by its installed path, decided when
# installing: KWin lets a program use its screenshot service (for the title
# bar it draws itself) when the entry that asks for it starts that very file.
install(CODE "set(vorrel_desktop_entry \"${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/${VORREL_APP_ID}.desktop\")")
install(CODE [[
    file(READ "${vorrel_desktop_entry}" entry)
    string(REPLACE "Exec=vorrel" "Exec=${CMAKE_INSTALL_PREFIX}/bin/vorrel" entry "${entry}")
    get_filename_component(name "${vorrel_desktop_entry}" NAME)
    set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${name}")
    message(STATUS "Installing: ${installed}")
    file(WRITE "${installed}" "${entry}")
]])
install(FILES resources/desktop/${VORREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES resources/desktop/${VORREL_APP_ID}.png DESTINATION share/icons/hicolor/32x32/apps)
install(FILES resources/desktop/${VORREL_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

# The games list is the one file an administrator edits, so it is a
# configuration file: /etc/vorrel/games.ini under the /usr prefix (the
# package's), <prefix>/etc/vorrel/games.ini under any other, decided when
# installing. The program reads games.ini beside itself, where a link to it
# stands. An installed list that an administrator edited stays.
install(CODE "set(vorrel_games_list \"${CMAKE_CURRENT_SOURCE_DIR}/resources/games.ini\")")
install(CODE "include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/GamesList.cmake\")")
install(CODE [[
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        set(vorrel_config_dir /etc/vorrel)
    else()
        set(vorrel_config_dir "${CMAKE_INSTALL_PREFIX}/etc/vorrel")
    endif()
    set(vorrel_games "$ENV{DESTDIR}${vorrel_config_dir}/games.ini")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${vorrel_config_dir}")
    vorrel_place_games_list("${vorrel_games_list}" "${vorrel_games}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vorrel_games}")
    set(vorrel_link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/vorrel/games.ini")
    message(STATUS "Installing: ${vorrel_link} -> ${vorrel_config_dir}/games.ini")
    file(CREATE_LINK "${vorrel_config_dir}/games.ini" "${vorrel_link}" SYMBOLIC)
]])

# The manual page and the Debian documentation, compressed as Debian wants them.
set(VORREL_MAINTAINER "Vorrel developers <vorrel@localhost>" CACHE STRING
    "The Debian package's maintainer: a name and an address")
string(REGEX MATCH "<([^>]*)>" maintainer_address "${VORREL_MAINTAINER}")
set(VORREL_MAINTAINER_ADDRESS ${CMAKE_MATCH_1})
configure_file(resources/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog @ONLY)
set(compressed)
foreach(document resources/vorrel.1 ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog)
    get_filename_component(name ${document} NAME)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
        COMMAND gzip -9n -c ${document} > ${output}
        DEPENDS ${document} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} VERBATIM)
    list(APPEND compressed ${output})
endforeach()
add_custom_target(documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/vorrel.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz resources/debian/copyright
        DESTINATION share/doc/vorrel)
# A package built without a real address says why lintian may ignore it.
if(VORREL_MAINTAINER_ADDRESS MATCHES "@localhost$")
    configure_file(resources/debian/lintian-overrides.in
                   ${CMAKE_CURRENT_BINARY_DIR}/debian/lintian-overrides/vorrel @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/lintian-overrides/vorrel
            DESTINATION share/lintian/overrides)
endif()
