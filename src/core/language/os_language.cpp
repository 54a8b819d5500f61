/*
 * Works out a Windows language id from the environment's locale settings. GetOSDefaultLang passes
 * the locale found by messagesLocale to LanguageIdOfLocale, which strips the name, then tries an
 * exact row, then the first row of the same language, and last the fallback id.
 */
#include "core/language/os_language.h"

#include <array>

namespace tzgm {

namespace {

struct LocaleLanguage {
    const char* locale; // language_TERRITORY, or the language alone as its fallback row
    const char* languageId;
};

// The first row of a language is also the answer for that language in a territory not
// listed (the language's primary id, as the system would choose).
constexpr std::array kLocaleLanguages{
    LocaleLanguage{"C", "0409"},     LocaleLanguage{"POSIX", "0409"},
    LocaleLanguage{"en_US", "0409"}, LocaleLanguage{"en_GB", "0809"},
    LocaleLanguage{"en_AU", "0C09"}, LocaleLanguage{"en_CA", "1009"},
    LocaleLanguage{"zh_CN", "0804"}, LocaleLanguage{"zh_SG", "0804"},
    LocaleLanguage{"zh_TW", "0404"}, LocaleLanguage{"zh_HK", "0404"},
    LocaleLanguage{"zh_MO", "0404"}, LocaleLanguage{"de_DE", "0407"},
    LocaleLanguage{"de_AT", "0C07"}, LocaleLanguage{"de_CH", "0807"},
    LocaleLanguage{"fr_FR", "040C"}, LocaleLanguage{"fr_CA", "0C0C"},
    LocaleLanguage{"fr_BE", "080C"}, LocaleLanguage{"es_ES", "0C0A"},
    LocaleLanguage{"es_MX", "080A"}, LocaleLanguage{"it_IT", "0410"},
    LocaleLanguage{"pt_BR", "0416"}, LocaleLanguage{"pt_PT", "0816"},
    LocaleLanguage{"nl_NL", "0413"}, LocaleLanguage{"ru_RU", "0419"},
    LocaleLanguage{"pl_PL", "0415"}, LocaleLanguage{"cs_CZ", "0405"},
    LocaleLanguage{"sv_SE", "041D"}, LocaleLanguage{"da_DK", "0406"},
    LocaleLanguage{"fi_FI", "040B"}, LocaleLanguage{"nb_NO", "0414"},
    LocaleLanguage{"tr_TR", "041F"}, LocaleLanguage{"ja_JP", "0411"},
    LocaleLanguage{"ko_KR", "0412"}, LocaleLanguage{"th_TH", "041E"},
    LocaleLanguage{"vi_VN", "042A"}, LocaleLanguage{"uk_UA", "0422"},
};

// Also the answer for an empty locale name, which matches no row and skips the search by language.
constexpr const char* kFallbackLanguageId = "0409";

} // namespace

QString messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // A variable set to an empty string counts as unset, so the next one is asked.
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QStringLiteral("C");
}

QString LanguageIdOfLocale(QStringView locale) {
    // "zh_TW.UTF-8@variant": the codeset and the modifier do not change the language.
    QStringView name = locale;
    const auto cut = name.indexOf(QLatin1Char('.'));
    if (cut >= 0) {
        name = name.left(cut);
    }
    const auto at = name.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        name = name.left(at);
    }
    // The full name goes first, so "en_GB" gives "0809" before the search by language could settle
    // on the "en_US" row.
    for (const auto& row : kLocaleLanguages) {
        if (name.compare(QLatin1String(row.locale), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(row.languageId);
        }
    }
    // Without a "_" indexOf gives -1, and left(-1) returns the whole view, so a bare "de" is
    // searched as "de".
    const QStringView language = name.left(name.indexOf(QLatin1Char('_')));
    if (!language.isEmpty()) {
        // Row order decides here: "en_NZ" is not listed and gets "0409" from "en_US", the first
        // English row. Moving "en_GB" ahead of it would change that to "0809".
        for (const auto& row : kLocaleLanguages) {
            const QLatin1String listed(row.locale);
            // The size test keeps at() in range, and the "_" test demands a complete language
            // part, so "e" does not match "en_US".
            if (listed.size() > language.size() && listed.at(language.size()) == u'_' &&
                listed.startsWith(language, Qt::CaseInsensitive)) {
                return QString::fromLatin1(row.languageId);
            }
        }
    }
    return QString::fromLatin1(kFallbackLanguageId);
}

QString GetOSDefaultLang() {
    return LanguageIdOfLocale(messagesLocale());
}

} // namespace tzgm
