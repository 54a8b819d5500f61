#pragma once
// Includes the core must never have; the dependency check is run on this folder to show that it
// notices each of them.
#include "platform/device_notifications_linux.h"
#include "platform/driver_install_sysfs.h"
#include "platform/gui/qt_input_hook.h"
#include "platform/pointer_settings_gnome.h"
#include "platform/registry_sqlite.h"
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtWidgets/QWidget>
