# Installation and the Debian package: the program, its menu entry, icons, AppStream
# metainfo and manual page, laid out by GNUInstallDirs; `cpack -G DEB` packs them.
include(GNUInstallDirs)

# The identity the software centres know the program by; a published build sets both. The
# home page is BRENNIX_HOME_PAGE, the one the options window links to; the package and the
# metainfo must name one (lintian and the software centres ask for it), so a build that names
# none gives them a stand-in while the options window shows no link.
set(BRENNIX_APP_ID "org.example.brennix" CACHE STRING "AppStream component id")
if(BRENNIX_HOME_PAGE)
    string(REGEX REPLACE "/+$" "" BRENNIX_HOMEPAGE "${BRENNIX_HOME_PAGE}")
else()
    set(BRENNIX_HOMEPAGE "https://example.org/brennix")
endif()

# An installed program keeps its settings in the user's configuration folder; it recognises
# the folder it was installed into, whatever its name.
target_compile_definitions(brennix_app PRIVATE
    BRENNIX_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")
# The toolkit's library, found from the program's own folder.
set(BRENNIX_TOOLKIT_DIR ${CMAKE_INSTALL_LIBDIR}/brennix)
file(RELATIVE_PATH toolkit_relative ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${BRENNIX_TOOLKIT_DIR})
target_compile_definitions(brennix_app PRIVATE BRENNIX_TOOLKIT_RELATIVE="${toolkit_relative}")

set(data ${CMAKE_SOURCE_DIR}/data)
set(generated ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${generated})
configure_file(${data}/brennix.metainfo.xml.in ${generated}/${BRENNIX_APP_ID}.metainfo.xml @ONLY)

install(TARGETS brennix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS brennix_toolkit LIBRARY DESTINATION ${BRENNIX_TOOLKIT_DIR})
# A stripped program in a Debian package carries no .comment section (the compilers' version
# strings), which strip itself leaves.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brennix\"
                        COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BRENNIX_TOOLKIT_DIR}/brennix-qt.so\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES ${data}/brennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${BRENNIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data}/icons/brennix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Menus and panels ask for these sizes; each is rendered from the drawing at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    set(pngs)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${generated}/icons/${size}x${size}/brennix.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${data}/icons/brennix.svg
            DEPENDS ${data}/icons/brennix.svg VERBATIM)
        list(APPEND pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(brennix_icons ALL DEPENDS ${pngs})
else()
    message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# Debian keeps manual pages compressed, without a time stamp in the archive.
add_custom_command(OUTPUT ${generated}/brennix.1.gz
    COMMAND gzip -9nc ${data}/brennix.1 > ${generated}/brennix.1.gz
    DEPENDS ${data}/brennix.1 VERBATIM)
add_custom_target(brennix_manual ALL DEPENDS ${generated}/brennix.1.gz)
install(FILES ${generated}/brennix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's copyright file (machine-readable format) and the package's changelog, kept
# compressed without a time stamp like the manual page. The changelog's latest entry names the
# version being built, so a new version cannot be packed without its entry.
set(debian ${CMAKE_SOURCE_DIR}/cmake/debian)
file(STRINGS ${debian}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^brennix \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog has no entry for version ${PROJECT_VERSION} "
                        "at its top: ${changelog_head}")
endif()
add_custom_command(OUTPUT ${generated}/changelog.gz
    COMMAND gzip -9nc ${debian}/changelog > ${generated}/changelog.gz
    DEPENDS ${debian}/changelog VERBATIM)
add_custom_target(brennix_changelog ALL DEPENDS ${generated}/changelog.gz)
install(FILES ${debian}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME brennix)
set(CPACK_PACKAGE_VENDOR "Brennix")
set(CPACK_PACKAGE_CONTACT "Brennix maintainers <brennix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small monitor of network-adapter throughput")
# Debian shows the description as it is broken here: lines of at most 80 characters, an empty
# line between paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Brennix keeps one small window with a graph of the download and upload rate of\n"
    "one network adapter, or of all of them summed, scrolling from right to left,\n"
    "with average lines, a level meter, grid lines and value labels. The byte totals\n"
    "survive restarts, and a traffic history keeps what each adapter carried per\n"
    "hour and per day, with a data limit per adapter.\n"
    "\n"
    "The window can sit on the desktop like an overlay: always on top, without a\n"
    "frame, see-through and click-through. A tray icon shows the traffic in\n"
    "miniature with the rates in its tip.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brennix)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRENNIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see it: Qt's X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libsqlite3-0, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)

if(BRENNIX_TESTS)
    enable_testing()
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(APPSTREAMCLI appstreamcli)
    find_program(GROFF groff)
    if(DESKTOP_FILE_VALIDATE)
        add_test(NAME desktop_file_validate
                 COMMAND ${DESKTOP_FILE_VALIDATE} ${data}/brennix.desktop)
    endif()
    if(APPSTREAMCLI)
        add_test(NAME appstream_validate
                 COMMAND ${APPSTREAMCLI} validate --no-net
                         ${generated}/${BRENNIX_APP_ID}.metainfo.xml)
    endif()
    if(GROFF)
        # Warnings of the manual page's markup fail the test.
        add_test(NAME manual_page_check COMMAND sh -c "${GROFF} -man -Tutf8 -ww -z \"$1\" 2>&1 | (! grep .)" sh
                 ${data}/brennix.1)
    endif()
endif()
