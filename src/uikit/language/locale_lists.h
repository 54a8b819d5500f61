#pragma once
// The process-wide lists of the system's locales with their language names, built from a
// table of Windows language ids joined with QLocale's names. Each entry carries a pair (a
// language name, then the four lower-case hexadecimal digits of the language id) under a key;
// keys are looked up without regard to case and the first entry of a key wins, so "0C0A" from
// GetOSDefaultLang finds the entry filed as "0c0a".
#include <QList>
#include <QString>
#include <QStringView>

namespace tzgm::uikit {

struct LocaleListEntry {
    QString key;
    QString name;       // localized (English, as Qt names them) or native language name
    QString languageId; // "0409", "0804", "040a"
};
using LocaleList = QList<LocaleListEntry>;

// Key: language id; name: the language and territory in English, "Chinese (China)".
const LocaleList& LanguageNamesByLangID();
// The same pairs under the locale's short key, which is its language id (the abbreviated
// country name of every listed locale can be read).
const LocaleList& LanguageNamesByShortID();
// Key: language id; name: the language's own name for itself, "简体中文", "繁體中文". The
// configuration program's language drop-down shows these.
const LocaleList& NativeNamesByLangID();

// The name filed under key, empty when none.
QString FindLocaleName(const LocaleList& list, QStringView key);

// Three-letter abbreviated language name of a language id as the system gives it ("ENU",
// "CHS", "CHT"), empty for an id the table does not list.
QString AbbreviatedLanguageName(QStringView languageId);

// The user locale's two-letter code: the first two characters of its abbreviated language
// name in lower case, "en" for ENU, "ch" for CHS and CHT.
QString GetUserLanguageCode();

} // namespace tzgm::uikit
