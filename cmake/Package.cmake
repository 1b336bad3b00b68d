# The game's Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` puts in place
# (apps/CMakeLists.txt, content/CMakeLists.txt) under /usr, with the files Debian asks of every package.
set(CPACK_PACKAGE_NAME skerrowin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Skerrowin developers <developers@skerrowin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "isometric point-and-click learning adventure")
set(CPACK_PACKAGE_DESCRIPTION
    "A short adventure in two scenes, drawn in isometric projection: talk to the\n\
guard, find the key and go down to the cellar, where web pages ask what the\n\
player found. A learning platform starts it with a skerrowin:// link and tracks\n\
the play through its tracker page; without one it plays untracked.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the section "games" for programs in /usr/games; the program lies in bin/, beside its content.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links are found by dpkg-shlibdeps. Those it loads only when a run needs them
# (src/platform: libcurl, libcrypto, libssl, libturbojpeg, giflib, SDL2, SDL2_mixer, the X client libraries) and the
# programs it starts (the browser, the browser's display server, the desktop's opener) are named here, with the
# font its texts are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, libssl3, libturbojpeg0, libgif7, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libx11-6, libxext6, \
libxcomposite1, libxdamage1, libxfixes3, chromium, xvfb, xdg-utils, fonts-dejavu-core")
# The device's location comes from the desktop's location service, which a player may go without.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS geoclue-2.0)

# The package's changelog, dated as the commit being built (the time of configuring outside a git checkout).
execute_process(COMMAND git log -1 --format=%cd --date=rfc2822 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE package_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0 OR NOT package_date)
  string(TIMESTAMP package_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
set(package_files ${PROJECT_BINARY_DIR}/package)
configure_file(apps/skerrowin/changelog.in ${package_files}/changelog @ONLY)
configure_file(apps/skerrowin/skerrowin.6 ${package_files}/skerrowin.6 COPYONLY)
# Debian's tools want the changelog and the manual page compressed to the most, with no time stamp.
foreach(file changelog skerrowin.6)
  execute_process(COMMAND gzip -9n INPUT_FILE ${package_files}/${file}
    OUTPUT_FILE ${package_files}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES apps/skerrowin/copyright ${package_files}/changelog.gz DESTINATION share/doc/skerrowin)
install(FILES ${package_files}/skerrowin.6.gz DESTINATION share/man/man6)

include(CPack)
