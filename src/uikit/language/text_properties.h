#pragma once
// Which Qt property of an object is its "Caption" and which its "Hint": the one place that
// maps the translated properties onto Qt classes. Looked up by the object's class through the
// meta-object (a descendant takes the rule of its nearest listed base):
//
//   class                         Caption          Hint
//   declares Q_PROPERTY caption   caption          toolTip (when it is a widget or action)
//   QSystemTrayIcon               toolTip          -
//   QAction                       text             toolTip
//   QMenu                         title            toolTip
//   QAbstractButton               text             toolTip   (push, tool, check, radio buttons)
//   QLabel                        text             toolTip
//   QGroupBox                     title            toolTip
//   QDockWidget                   windowTitle      toolTip
//   other QWidget: a window       windowTitle      toolTip
//   other QWidget: not a window   -                toolTip
//   any other QObject             -                -
#include <QMetaObject>
#include <QObject>

namespace tzgm::uikit {

struct TextProperties {
    const char* caption = nullptr; // property name, nullptr: the class has no caption
    const char* hint = nullptr;
};

TextProperties TextPropertiesOf(const QObject* object);

} // namespace tzgm::uikit
