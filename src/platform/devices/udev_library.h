#pragma once
// libudev's functions, from the library loaded when the hidraw watch starts: the watch starts
// after the window is up, and a program linked with libudev would load it at every start.
#include <QString>

#if TZGM_HAVE_UDEV
#include <libudev.h>

namespace tzgm::platform {

struct UdevLibrary {
    decltype(&::udev_new) new_;
    decltype(&::udev_unref) unref;
    decltype(&::udev_monitor_new_from_netlink) monitor_new_from_netlink;
    decltype(&::udev_monitor_filter_add_match_subsystem_devtype)
        monitor_filter_add_match_subsystem_devtype;
    decltype(&::udev_monitor_enable_receiving) monitor_enable_receiving;
    decltype(&::udev_monitor_get_fd) monitor_get_fd;
    decltype(&::udev_monitor_receive_device) monitor_receive_device;
    decltype(&::udev_monitor_unref) monitor_unref;
    decltype(&::udev_device_get_action) device_get_action;
    decltype(&::udev_device_get_devnode) device_get_devnode;
    decltype(&::udev_device_get_sysname) device_get_sysname;
    decltype(&::udev_device_unref) device_unref;

    // The functions, loaded once; null (with *why) when the library or one of them is missing.
    static const UdevLibrary* get(QString* why = nullptr);
};

} // namespace tzgm::platform
#endif
