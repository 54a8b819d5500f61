/*
 * Fills a table of libudev function pointers by looking up each exported name at run time, and
 * compiles to nothing when TZGM_HAVE_UDEV is off.
 */
#include "platform/devices/udev_library.h"

#if TZGM_HAVE_UDEV
#include "platform/runtime/system_library.h"

namespace tzgm::platform {

const UdevLibrary* UdevLibrary::get(QString* why) {
    return LoadedFunctions<UdevLibrary>(
        "libudev.so.1", "the device library",
        [](SystemLibrary& library, UdevLibrary& f) {
            // A function added to the struct needs its own line here. The pointer type comes from
            // the header but the symbol from a string, so the compiler cannot notice a name that
            // belongs to another function.
            library.bind(f.new_, "udev_new");
            library.bind(f.unref, "udev_unref");
            library.bind(f.monitor_new_from_netlink, "udev_monitor_new_from_netlink");
            library.bind(f.monitor_filter_add_match_subsystem_devtype,
                         "udev_monitor_filter_add_match_subsystem_devtype");
            library.bind(f.monitor_enable_receiving, "udev_monitor_enable_receiving");
            library.bind(f.monitor_get_fd, "udev_monitor_get_fd");
            library.bind(f.monitor_receive_device, "udev_monitor_receive_device");
            library.bind(f.monitor_unref, "udev_monitor_unref");
            library.bind(f.device_get_action, "udev_device_get_action");
            library.bind(f.device_get_devnode, "udev_device_get_devnode");
            library.bind(f.device_get_sysname, "udev_device_get_sysname");
            library.bind(f.device_unref, "udev_device_unref");
        },
        why);
}

} // namespace tzgm::platform
#endif
