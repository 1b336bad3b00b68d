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

# The machine's settings in /etc are the package's conffile: dpkg keeps an administrator's changes across
# upgrades and reinstalls (asking when the package's own file changed too), and purge removes them.
set(package_files ${PROJECT_BINARY_DIR}/package)
file(WRITE ${package_files}/conffiles "/etc/skerrowin/config.cfg\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_files}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package's changelog, dated as the commit being built (the time of configuring outside a git checkout),
# compressed to the most, with no time stamp, as Debian wants it.
quorvent_commit_date(package_date rfc2822 "%a, %d %b %Y %H:%M:%S +0000")
configure_file(apps/skerrowin/changelog.in ${package_files}/changelog @ONLY)
execute_process(COMMAND gzip -9n INPUT_FILE ${package_files}/changelog OUTPUT_FILE ${package_files}/changelog.gz
  COMMAND_ERROR_IS_FATAL ANY)
install(FILES apps/skerrowin/copyright ${package_files}/changelog.gz DESTINATION share/doc/skerrowin)

include(CPack)
