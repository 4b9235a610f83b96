# Installing and packaging: `cmake --install build --prefix P` lays the game out as a desktop program
# (P/bin, P/share/beatstage, the desktop entry, the icons, the AppStream metainfo) and
# `cpack -G DEB` (run in the build folder) wraps that layout into a Debian package.
include(GNUInstallDirs)

# The desktop names the program by an app id in reverse-DNS form: the configuration's package id.
file(READ ${CMAKE_SOURCE_DIR}/assets/config/default.json BEATSTAGE_CONFIG_JSON)
string(JSON BEATSTAGE_APP_ID GET ${BEATSTAGE_CONFIG_JSON} app packageId)
string(JSON BEATSTAGE_HOMEPAGE GET ${BEATSTAGE_CONFIG_JSON} app storeWebUrl)
if(NOT BEATSTAGE_APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-zA-Z][a-zA-Z0-9_]*)+$")
  message(FATAL_ERROR "assets/config/default.json: app.packageId '${BEATSTAGE_APP_ID}' is not a reverse-DNS id")
endif()
string(REGEX REPLACE "\\.[^.]+$" "" BEATSTAGE_DEVELOPER_ID ${BEATSTAGE_APP_ID})
set(BEATSTAGE_RELEASE_DATE 2026-12-26)

# The binary finds the package relative to itself, so an installed prefix can move.
set(BEATSTAGE_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/beatstage)
file(RELATIVE_PATH package_from_binary ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${BEATSTAGE_PACKAGE_DIR})
target_compile_definitions(engine PRIVATE BEATSTAGE_PACKAGE_FROM_BINARY="${package_from_binary}")

install(TARGETS beatstage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The package: authored content without the generator's sources, then what the generator made over
# it (the same merge the build tree's two roots give), without the review sheets and listening WAVs.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${BEATSTAGE_PACKAGE_DIR}
  PATTERN "*.svg" EXCLUDE
  PATTERN "*.beats.json" EXCLUDE
  PATTERN "Characters" EXCLUDE
  PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${BEATSTAGE_GENERATED_DIR}/ DESTINATION ${BEATSTAGE_PACKAGE_DIR}
  PATTERN "Review" EXCLUDE
  PATTERN "*.tmp" EXCLUDE)

set(app_icons ${BEATSTAGE_GENERATED_DIR}/AppIcon)
foreach(size 48 128 256)
  install(FILES ${app_icons}/beatstage-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BEATSTAGE_APP_ID}.png)
endforeach()
install(FILES ${app_icons}/beatstage.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BEATSTAGE_APP_ID}.svg)

configure_file(${CMAKE_SOURCE_DIR}/packaging/beatstage.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${BEATSTAGE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/beatstage.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${BEATSTAGE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BEATSTAGE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BEATSTAGE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. Library dependencies come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beatstage)
set(CPACK_PACKAGE_VENDOR "Beat Stage")
set(CPACK_PACKAGE_CONTACT "Beat Stage <support@beatstage.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual music game: drop beats on singers and make a song")
set(CPACK_PACKAGE_DESCRIPTION "Pick a beat theme and drag its beats onto the singers of the stage: every singer
sings and dances its beat in a loop, all in step, so stacking beats composes a song. With two
mini-games on the same beats: Audition (arrows in time) and Snake.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BEATSTAGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core | fonts-noto-core | fonts-freefont-ttf | fonts-liberation2 | fonts-liberation")
# Desktop notifications are shown through libnotify when it is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify4")
include(CPack)

if(BEATSTAGE_TESTS)
  enable_testing()
  add_test(NAME Install.MovedPrefixIsACompleteDesktopProgramThatPlays
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/moved_prefix_test.sh
                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${BEATSTAGE_APP_ID})
  # AddressSanitizer records each object's source path in the binary, so a sanitized build cannot
  # be free of build paths; everything else is checked there too.
  if(BEATSTAGE_SANITIZE)
    set(install_test_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;BEATSTAGE_SANITIZED_BUILD=1")
  else()
    set(install_test_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  endif()
  set_tests_properties(Install.MovedPrefixIsACompleteDesktopProgramThatPlays PROPERTIES
                       ENVIRONMENT "${install_test_env}" TIMEOUT 300)
endif()
