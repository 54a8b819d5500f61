# The Debian package of the suite (scripts/package.sh builds it): the installed tree of a build
# configured for the prefix /usr, stripped, with its library dependencies found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tzgm)
set(CPACK_PACKAGE_VENDOR "tzGM")
set(CPACK_PACKAGE_CONTACT "tzGM support <support@tzgm.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration suite of the tzGM USB gaming mouse")
# One string: a semicolon in it would split a CMake list.
# Lines of at most 80 characters, as dpkg and apt show them.
set(CPACK_PACKAGE_DESCRIPTION "\
tzGMConfig sets the mouse's buttons, DPI stages, report rate, light, pointer
settings, macros, five profiles and its two memory slots. tzGMMonitor, the tray
monitor it starts, keeps the mouse's driver supplied and re-sends the active
Layerkey group. The menu entry and the start at login come with them.
tzgm-vmouse stands in for the mouse and its driver when no real device is
there.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.tzgm.example/")
set(CPACK_STRIP_FILES ON)
# The autostart entry lies outside the prefix (/etc/xdg/autostart): staged through DESTDIR, it
# lands in the package rather than on the building machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folder_modes.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time (platform/runtime/system_library.h), where dpkg-shlibdeps cannot see it;
# what it finds is added after this.
if(UDEV_FOUND)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libudev1")
endif()
# What lies in /etc belongs to the administrator: an edited or removed autostart entry stays so
# through upgrades.
if(IS_ABSOLUTE ${TZGM_INSTALL_AUTOSTART_DIR})
    set(tzgm_conffiles ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
    file(WRITE ${tzgm_conffiles} "${TZGM_INSTALL_AUTOSTART_DIR}/tzGMConfig-autostart.desktop\n")
    # The package takes the file's mode as it is; the builder's umask must not narrow it.
    file(CHMOD ${tzgm_conffiles} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${tzgm_conffiles})
endif()
# Read at run time through GSettings, so dpkg-shlibdeps cannot see it: without GNOME's schemas
# the pointer settings are only kept with the profile. The fonts the theme draws with come the
# way Debian brings fonts, as recommendations (installed by default, and the programs still
# start without them): a CJK face for the Chinese screens, which are rows of boxes in DejaVu,
# and Inter for the Latin text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gsettings-desktop-schemas, fonts-wqy-microhei | fonts-noto-cjk, fonts-inter")
include(CPack)
