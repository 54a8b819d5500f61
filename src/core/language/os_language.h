#pragma once
// The system's default language as the four upper-case hexadecimal digits of its Windows
// language id ("0409", "0804", "0404"): the form in which the language file names its
// languages and the settings defaults pick the start language.
#include <QString>
#include <QStringView>

namespace tzgm {

// The locale that decides the messages' language: LC_ALL, else LC_MESSAGES, else LANG (the
// first one set and not empty), "C" when none is.
QString messagesLocale();

// The language id of a locale name such as "zh_TW.UTF-8" or "de_DE@euro"; a locale that the
// table does not list falls back to its language alone, and an unknown language to "0409".
QString LanguageIdOfLocale(QStringView locale);

// LanguageIdOfLocale(messagesLocale()).
QString GetOSDefaultLang();

} // namespace tzgm
