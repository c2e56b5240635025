# Packages for players, made by CPack from the install rules (`cpack -G DEB` and `cpack -G TGZ` in the
# build folder; tools/make-packages.sh runs both):
# - svrail_<version>_amd64.deb: the program folder in /usr/lib/svrail, svrail and svreg linked into
#   /usr/bin, the menu entry and the hicolor icons, the AppStream metainfo, dependencies computed by
#   dpkg-shlibdeps;
# - svrail-<version>-linux-x86_64.tar.gz: one portable folder, the program folder with every library
#   it loads inside it but those every X desktop has (cmake/bundle.cmake), the layout's font, and Qt's
#   own translations of the languages the tool speaks.
# The program folder's own files are the default component, in both. Three more, which a plain
# `cmake --install` leaves out or keeps to itself:
# - menuentry: the program folder's svrail.desktop with the folder's absolute paths (cmake --install);
# - deb: what the Debian package adds around the folder (absolute paths, installed under DESTDIR);
# - portable: what the portable folder adds inside it.

set(SVRAIL_DEB_FOLDER /usr/lib/svrail)

# The AppStream metainfo, the same file in both packages: the release is packaging/changelog's newest
# entry; screenshots only with a public address for them, the one kind appstreamcli accepts.
set(SVRAIL_SCREENSHOT_URL "" CACHE STRING
  "Public http(s) folder serving main.png and guide.png (docs/) to software centres; empty: the metainfo has no screenshots")
set(SVRAIL_METAINFO "${CMAKE_BINARY_DIR}/packaging/svrail.metainfo.xml")
function(svrail_write_metainfo)  # a function: the script's own variables stay in it
  set(SVRAIL_METAINFO_TEMPLATE "${CMAKE_SOURCE_DIR}/src/resources/svrail.metainfo.xml.in")
  set(SVRAIL_METAINFO_OUTPUT "${SVRAIL_METAINFO}")
  set(SVRAIL_CHANGELOG "${CMAKE_SOURCE_DIR}/packaging/changelog")
  set(SVRAIL_VERSION "${PROJECT_VERSION}")
  include(cmake/metainfo.cmake)
endfunction()
svrail_write_metainfo()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS src/resources/svrail.metainfo.xml.in packaging/changelog)

# The companion files' sizes, for the package checks, which run where there is no build
# (tools/make-packages.sh puts the file beside the packages): one line each, name and bytes.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/packaging/companion-sizes" CONTENT
  "SVdata.dat ${SVRAIL_DATAPACK_SIZE}\nSVSkin1.dll ${SVRAIL_SVSKIN1_SIZE}\nSVSkin2.dll ${SVRAIL_SVSKIN2_SIZE}\n")

# The Debian package.
foreach(tool svrail svreg)
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}/usr/bin\")
    file(CREATE_LINK ../lib/svrail/${tool} \"\$ENV{DESTDIR}/usr/bin/${tool}\" SYMBOLIC)"
    COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
set(SVRAIL_DESKTOP_EXEC svrail)
set(SVRAIL_DESKTOP_ICON svrail)
configure_file(src/resources/svrail.desktop.in "${CMAKE_BINARY_DIR}/packaging/svrail.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/svrail.desktop" DESTINATION /usr/share/applications
  COMPONENT deb EXCLUDE_FROM_ALL)
foreach(size ${SVRAIL_ICON_SIZES})
  install(FILES "${SVRAIL_ICON_DIR}/svrail-${size}.png" RENAME svrail.png
    DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
# What software centres show: the AppStream metainfo (cmake/metainfo.cmake), and the screenshots it
# names once they are served from a public address.
install(FILES "${SVRAIL_METAINFO}" DESTINATION /usr/share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES docs/main.png docs/guide.png DESTINATION /usr/share/svrail/screenshots COMPONENT deb EXCLUDE_FROM_ALL)
# The skins go to the player's data home: the folder is the package manager's (main/skinsfolder.h).
install(FILES packaging/EXTERNALLY-MANAGED DESTINATION ${SVRAIL_DEB_FOLDER} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES packaging/copyright DESTINATION /usr/share/doc/svrail COMPONENT deb EXCLUDE_FROM_ALL)
# Debian keeps changelogs compressed, reproducibly (no name, no time stamp).
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DEPENDS packaging/changelog
  VERBATIM)
foreach(page svrail svreg)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/${page}.1.gz"
    COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/${page}.1" > "${CMAKE_BINARY_DIR}/packaging/${page}.1.gz"
    DEPENDS packaging/${page}.1
    VERBATIM)
  install(FILES "${CMAKE_BINARY_DIR}/packaging/${page}.1.gz" DESTINATION /usr/share/man/man1
    COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
add_custom_target(svrail_package_files ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  "${CMAKE_BINARY_DIR}/packaging/svrail.1.gz" "${CMAKE_BINARY_DIR}/packaging/svreg.1.gz")
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz" DESTINATION /usr/share/doc/svrail
  COMPONENT deb EXCLUDE_FROM_ALL)

# The portable folder: Qt's plugins that the program loads (the xcb platform and its GLX and EGL
# integrations, without which the 3D view gets no OpenGL context, the JPEG, GIF and icon readers, and
# the WebP reader of the pictures the guide adds as skins; PNG and BMP are Qt's own, TGA the game's
# reader of ours), the
# libraries they all need but those left to the system, qt.conf, the layout's font with its licence, and
# a script that adds the folder to the desktop's menu (with the metainfo beside it).
find_program(SVRAIL_PATCHELF patchelf)
find_file(SVRAIL_FONT_REGULAR LiberationSans-Regular.ttf PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH)
find_file(SVRAIL_FONT_BOLD LiberationSans-Bold.ttf PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH)
set(portable_plugins "")
foreach(plugin QXcbIntegrationPlugin QXcbGlxIntegrationPlugin QXcbEglIntegrationPlugin QJpegPlugin QGifPlugin QICOPlugin
    QWebpPlugin)
  # Debian's Qt leaves its plugins' CMake files out of find_package(Qt6 COMPONENTS Gui): asked for here.
  if(NOT TARGET Qt6::${plugin})
    find_package(Qt6${plugin} CONFIG QUIET PATHS "${Qt6Gui_DIR}" NO_DEFAULT_PATH)
  endif()
  if(TARGET Qt6::${plugin})
    list(APPEND portable_plugins "$<TARGET_FILE:Qt6::${plugin}>")
  else()
    message(WARNING "Qt's ${plugin} was not found: the portable folder can't be made (the WebP reader is "
                    "Debian's qt6-image-formats-plugins: tools/install-deps.sh build)")
  endif()
endforeach()
# A script of its own (cmake -P): CPack's install runs refuse file(GET_RUNTIME_DEPENDENCIES).
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DSVRAIL_FOLDER=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
    \"-DSVRAIL_BUNDLE_PLUGINS=${portable_plugins}\" \"-DSVRAIL_PATCHELF=${SVRAIL_PATCHELF}\"
    -P \"${CMAKE_SOURCE_DIR}/cmake/bundle.cmake\" COMMAND_ERROR_IS_FATAL ANY)"
  COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES packaging/qt.conf DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(PROGRAMS packaging/add-to-menu.sh DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${SVRAIL_METAINFO}" DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${SVRAIL_FONT_REGULAR}" "${SVRAIL_FONT_BOLD}" DESTINATION fonts COMPONENT portable EXCLUDE_FROM_ALL)
# What the folder's fonts cover, and the font Chinese and Japanese need from the system.
install(FILES packaging/fonts-README RENAME README DESTINATION fonts COMPONENT portable EXCLUDE_FROM_ALL)
# Qt's own translations (its buttons, file dialog and input box) for each language the tool speaks, which
# the program finds in translations/ through qt.conf; the tool's own are inside the programs.
file(GLOB translation_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/i18n/svrail_*.ts")
set(qt_translations "")
foreach(ts ${translation_sources})
  get_filename_component(stem "${ts}" NAME_WE)
  string(REGEX REPLACE "^svrail_" "" language "${stem}")
  set(qm "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_${language}.qm")
  if(EXISTS "${qm}")
    list(APPEND qt_translations "${qm}")
  else()
    message(WARNING "Qt's translation ${qm} was not found: the portable folder can't carry it (Debian's "
                    "qt6-translations-l10n: tools/install-deps.sh build)")
  endif()
endforeach()
install(FILES ${qt_translations} DESTINATION translations COMPONENT portable EXCLUDE_FROM_ALL)
if(EXISTS /usr/share/doc/qt6-translations-l10n/copyright)
  install(FILES /usr/share/doc/qt6-translations-l10n/copyright RENAME qt6-translations-l10n.copyright
    DESTINATION licenses COMPONENT portable EXCLUDE_FROM_ALL)
endif()
install(FILES /usr/share/doc/fonts-liberation/copyright RENAME fonts-liberation.copyright DESTINATION licenses
  COMPONENT portable EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME svrail)
set(CPACK_PACKAGE_VENDOR "The svrail developers")
set(CPACK_PACKAGE_CONTACT "svrail maintainers <maintainers@users.noreply.c-seed-719b45c0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "railgun skin installer for Stormvault (Quake III Arena)")
set(CPACK_PACKAGE_DESCRIPTION "SV Rail Vevevoz installs a custom skin for the railgun of Stormvault, the
Quake III Arena modification. Pick a JPEG picture from your skins folder, see
it previewed, and apply it: the tool writes PakSkin.pk3 into the game's
Stormvault folder. It finds the game in Wine prefixes, Steam libraries and
native installations. The skins live in ~/.local/share/svrail/Skins.")
set(CPACK_STRIP_FILES ON)  # the program and svreg; the two libraries are installed stripped and sized
set(CPACK_THREADS 0)
set(CPACK_DEBIAN_PACKAGE_NAME svrail)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# utils, not games: Debian keeps that section for games, with their programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no linker sees: Qt's xcb platform plugin, its WebP reader (the guide adds WebP pictures as
# skins), the font the layout is sized for, and Qt's own translations (its buttons and dialogs in the
# player's language; the tool's own are inside the program). Recommended: a font with Chinese and
# Japanese letters, which Liberation Sans lacks and most desktops have (the smallest first).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-droid-fallback")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake")
file(WRITE "${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake" "
# Each kind of package installs the default component and then its own into one folder, in that order
# (the portable component works on the installed program).
if(CPACK_GENERATOR STREQUAL \"DEB\")
  set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};svrail;Unspecified;/;${CMAKE_BINARY_DIR};svrail;deb;/\")
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX ${SVRAIL_DEB_FOLDER})
  set(CPACK_PACKAGING_INSTALL_PREFIX ${SVRAIL_DEB_FOLDER})
elseif(CPACK_GENERATOR STREQUAL \"TGZ\")
  set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};svrail;Unspecified;/;${CMAKE_BINARY_DIR};svrail;portable;/\")
  set(CPACK_PACKAGE_FILE_NAME svrail-\${CPACK_PACKAGE_VERSION}-linux-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
")
set(CPACK_GENERATOR DEB TGZ)
include(CPack)
