#pragma once
// Includes the core must never have; the dependency check is run on this folder to show that it
// notices each of them.
#include "platform/devices/device_notifications_linux.h"
#include "platform/devices/driver_install_sysfs.h"
#include "platform/input/gui/qt_input_hook.h"
#include "platform/pointer/pointer_settings_gnome.h"
#include "platform/storage/registry_sqlite.h"
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtWidgets/QWidget>
