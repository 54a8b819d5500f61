// tzgm-langedit: the translation editor of nx.local, and the build's tool that makes nx.local
// from resources/lang/nx.
#include "langedit_commands.h"
#include "open_editor.h"

#include "platform/input/gui/qt_input_hook.h"
#include "uikit/language/form_builders.h"
#include "uikit/language/nx_language.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

namespace {

int RunCommandLine(int argc, char** argv, const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Listing missing texts builds the programs' forms, which needs a widget application.
    if (!tzgm::uikit::FormBuilders().isEmpty() && arguments.first() == QLatin1String("--missing")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QApplication app(argc, argv);
        // The forms whose texts are collected record keys like the programs' own.
        tzgm::platform::useQtInputHook();
        return tzgm::langedit::RunCommand(arguments, out, err);
    }
    QCoreApplication app(argc, argv);
    return tzgm::langedit::RunCommand(arguments, out, err);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (tzgm::langedit::IsCommand(arguments)) {
        return RunCommandLine(argc, argv, arguments);
    }
    if (arguments.size() > 1) {
        std::fputs(qPrintable(tzgm::langedit::Usage()), stderr);
        return 2;
    }

    QApplication app(argc, argv);
    tzgm::uikit::theme::ApplyTo(app);
    tzgm::platform::useQtInputHook();
    const QString fileName =
        arguments.isEmpty() ? tzgm::uikit::TnxLanguage::LanguageFilePath() : arguments.first();
    tzgm::uikit::TnxLanguage language(nullptr, QString());
    QString error;
    const auto form = tzgm::langedit::OpenLanguageEditor(&language, fileName, &error);
    if (!form) {
        QMessageBox::critical(nullptr, QStringLiteral("tzgm-langedit"), error);
        return 2;
    }
    form->show();
    return app.exec();
}
