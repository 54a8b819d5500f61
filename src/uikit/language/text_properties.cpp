/*
 * Chooses the caption and hint properties of an object by trying its own "caption" property first,
 * then the class rules in order, and last whether it is a window.
 */
#include "uikit/language/text_properties.h"

#include <QWidget>

#include <array>

namespace tzgm::uikit {

namespace {

struct ClassRule {
    const char* className;
    TextProperties properties;
};

// Most derived first: the first class the object inherits decides.
constexpr std::array kClassRules{
    ClassRule{"QSystemTrayIcon", {"toolTip", nullptr}},
    ClassRule{"QAction", {"text", "toolTip"}},
    ClassRule{"QMenu", {"title", "toolTip"}},
    ClassRule{"QAbstractButton", {"text", "toolTip"}},
    ClassRule{"QLabel", {"text", "toolTip"}},
    ClassRule{"QGroupBox", {"title", "toolTip"}},
    ClassRule{"QDockWidget", {"windowTitle", "toolTip"}},
};

} // namespace

// The object must not be null. A subclass of QPushButton matches the QAbstractButton rule, since
// inherits also checks base classes.
TextProperties TextPropertiesOf(const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    const bool widget = object->isWidgetType();
    if (meta->indexOfProperty("caption") >= 0) {
        return {"caption", (widget || object->inherits("QAction")) ? "toolTip" : nullptr};
    }
    for (const auto& rule : kClassRules) {
        if (object->inherits(rule.className)) {
            return rule.properties;
        }
    }
    if (widget) {
        // Asked on each call, so the answer follows a widget that becomes a window or stops being
        // one.
        const bool window = static_cast<const QWidget*>(object)->isWindow();
        return {window ? "windowTitle" : nullptr, "toolTip"};
    }
    return {};
}

} // namespace tzgm::uikit
