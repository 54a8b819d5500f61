// The configuration program's forms for the translation editor and the translation tests:
// the main window with every page, the key dialogs, the Layerkey options dialog, the macro
// manager and the message dialog, each built offscreen and never shown.
#include "uikit/language/form_builders.h"
#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/options_form.h"
#include "config/dialogs/single_key_form.h"
#include "config/macro/macro_form.h"
#include "config/mainwindow/main_window.h"
#include "core/driver/nx_std_command.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "uikit/dialogs/message_dialog.h"

#include <QByteArray>
#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace tzgm::config {
namespace {

// The window's data module lives as long as the window.
class DataModuleHolder : public QObject {
public:
    DataModuleHolder(std::unique_ptr<TDM> dm, QObject* parent)
        : QObject(parent), FDM(std::move(dm)) {}

private:
    std::unique_ptr<TDM> FDM;
};

// The data module reads (and, when it finds none, writes) the registry at creation: a
// registry of its own keeps the user's settings out of it.
class ScopedPrivateRegistry {
public:
    ScopedPrivateRegistry() {
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
            FPrevious = qgetenv("XDG_CONFIG_HOME");
        }
        qputenv("XDG_CONFIG_HOME", FHome.path().toUtf8());
    }
    ~ScopedPrivateRegistry() {
        if (FPrevious) {
            qputenv("XDG_CONFIG_HOME", *FPrevious);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    ScopedPrivateRegistry(const ScopedPrivateRegistry&) = delete;
    ScopedPrivateRegistry& operator=(const ScopedPrivateRegistry&) = delete;
    QString FilePath(const QString& name) const { return FHome.filePath(name); }

private:
    QTemporaryDir FHome;
    std::optional<QByteArray> FPrevious;
};

std::vector<std::unique_ptr<QWidget>> BuildMainWindow() {
    ScopedPrivateRegistry registry;
    auto dm = std::make_unique<TDM>();
    TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(registry.FilePath(QStringLiteral("absent.ini")), nullptr);
    components.pointer = platform::createKeepingPointerSettings();
    auto window = std::make_unique<TqdGMConfigMain>(*dm, std::move(components));
    new DataModuleHolder(std::move(dm), window.get());
    // Every page, the ones built on their tab's first showing included.
    for (int k = TqdGMConfigMain::kPageCount - 1; k >= 0; --k) {
        window->SelectMainTab(k);
    }
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.push_back(std::move(window));
    return forms;
}

std::vector<std::unique_ptr<QWidget>> BuildDialogs() {
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.push_back(std::make_unique<TFrmSingleKey>());
    forms.push_back(std::make_unique<TFrmCombo>());
    forms.push_back(std::make_unique<TFrmFireKey>());
    forms.push_back(std::make_unique<TOptionsForm>());
    forms.push_back(std::make_unique<TFrmMacro>());
    forms.push_back(std::make_unique<uikit::TFrmDialog>());
    return forms;
}

const uikit::FormBuilderRegistration
    mainWindowRegistration(QStringLiteral("tzGMConfig/TqdGMConfigMain"), BuildMainWindow);
const uikit::FormBuilderRegistration dialogsRegistration(QStringLiteral("tzGMConfig/dialogs"),
                                                         BuildDialogs);

} // namespace
} // namespace tzgm::config
