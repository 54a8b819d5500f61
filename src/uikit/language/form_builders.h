#pragma once
// The programs' forms, built offscreen on demand: the translation editor and the tests list
// every text the screens show by building each form without showing it and walking it.
//
// A program registers one builder per form (or per group of forms) from its library, e.g. in
// the source file of the form:
//     static const tzgm::uikit::FormBuilderRegistration registration(
//         QStringLiteral("tzGMConfig/TqdGMConfigMain"),
//         [] { std::vector<std::unique_ptr<QWidget>> forms;
//              forms.push_back(std::make_unique<TqdGMConfigMain>(...)); return forms; });
// A builder must not show its forms nor touch the registry, the device or other programs.
// A static library drops a file nothing refers to: the editor links the program libraries
// whole (tools/langedit/CMakeLists.txt).
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tzgm::uikit {

using FormBuilder = std::function<std::vector<std::unique_ptr<QWidget>>()>;

struct FormBuilderEntry {
    QString name; // "program/form", for messages
    FormBuilder build;
};

void RegisterFormBuilder(const QString& name, FormBuilder build);
const QList<FormBuilderEntry>& FormBuilders();

struct FormBuilderRegistration {
    FormBuilderRegistration(const QString& name, FormBuilder build) {
        RegisterFormBuilder(name, std::move(build));
    }
};

// Builds every registered form offscreen and gives every text it shows: captions and hints
// of the walk, and every text the forms' code passed through Translate while they were
// built, plus TnxLanguage::DesignConstantTexts(). Sorted, each once.
QStringList CollectFormTexts();

} // namespace tzgm::uikit
