/*
 * Turns a fixed table of Windows language ids into lists of language names and answers look-ups by
 * id. The lists are built together from the table on the first request for one of them and stay
 * unchanged afterwards. Abbreviated names are read straight from the table, without building the
 * lists, and the user's two-letter code is cut from such a name.
 */
#include "uikit/language/locale_lists.h"

#include "core/language/os_language.h"

#include <QLocale>

#include <array>

namespace tzgm::uikit {

namespace {

// Plain C strings let the table be constexpr; they become QString only when the lists are built or
// a name is returned.
struct WindowsLocale {
    const char* languageId;  // as LOCALE_ILANGUAGE gives it: lower-case hexadecimal
    const char* qtName;      // the QLocale that names it
    const char* abbreviated; // LOCALE_SABBREVLANGNAME
};

// In the order the system enumerates its locales (ascending locale id).
constexpr std::array kWindowsLocales{
    WindowsLocale{"0401", "ar_SA", "ARA"}, WindowsLocale{"0402", "bg_BG", "BGR"},
    WindowsLocale{"0403", "ca_ES", "CAT"}, WindowsLocale{"0404", "zh_TW", "CHT"},
    WindowsLocale{"0405", "cs_CZ", "CSY"}, WindowsLocale{"0406", "da_DK", "DAN"},
    WindowsLocale{"0407", "de_DE", "DEU"}, WindowsLocale{"0408", "el_GR", "ELL"},
    WindowsLocale{"0409", "en_US", "ENU"}, WindowsLocale{"040b", "fi_FI", "FIN"},
    WindowsLocale{"040c", "fr_FR", "FRA"}, WindowsLocale{"040d", "he_IL", "HEB"},
    WindowsLocale{"040e", "hu_HU", "HUN"}, WindowsLocale{"040f", "is_IS", "ISL"},
    WindowsLocale{"0410", "it_IT", "ITA"}, WindowsLocale{"0411", "ja_JP", "JPN"},
    WindowsLocale{"0412", "ko_KR", "KOR"}, WindowsLocale{"0413", "nl_NL", "NLD"},
    WindowsLocale{"0414", "nb_NO", "NOR"}, WindowsLocale{"0415", "pl_PL", "PLK"},
    WindowsLocale{"0416", "pt_BR", "PTB"}, WindowsLocale{"0418", "ro_RO", "ROM"},
    WindowsLocale{"0419", "ru_RU", "RUS"}, WindowsLocale{"041a", "hr_HR", "HRV"},
    WindowsLocale{"041b", "sk_SK", "SKY"}, WindowsLocale{"041d", "sv_SE", "SVE"},
    WindowsLocale{"041e", "th_TH", "THA"}, WindowsLocale{"041f", "tr_TR", "TRK"},
    WindowsLocale{"0421", "id_ID", "IND"}, WindowsLocale{"0422", "uk_UA", "UKR"},
    WindowsLocale{"0424", "sl_SI", "SLV"}, WindowsLocale{"0425", "et_EE", "ETI"},
    WindowsLocale{"0426", "lv_LV", "LVI"}, WindowsLocale{"0427", "lt_LT", "LTH"},
    WindowsLocale{"042a", "vi_VN", "VIT"}, WindowsLocale{"043e", "ms_MY", "MSL"},
    WindowsLocale{"0804", "zh_CN", "CHS"}, WindowsLocale{"0807", "de_CH", "DES"},
    WindowsLocale{"0809", "en_GB", "ENG"}, WindowsLocale{"080a", "es_MX", "ESM"},
    WindowsLocale{"080c", "fr_BE", "FRB"}, WindowsLocale{"0813", "nl_BE", "NLB"},
    WindowsLocale{"0816", "pt_PT", "PTG"}, WindowsLocale{"0c04", "zh_HK", "ZHH"},
    WindowsLocale{"0c07", "de_AT", "DEA"}, WindowsLocale{"0c09", "en_AU", "ENA"},
    WindowsLocale{"0c0a", "es_ES", "ESN"}, WindowsLocale{"0c0c", "fr_CA", "FRC"},
    WindowsLocale{"1004", "zh_SG", "ZHI"}, WindowsLocale{"1009", "en_CA", "ENC"},
    WindowsLocale{"1404", "zh_MO", "ZHM"},
};

// Each list has one entry per table row, in the table's order, so an added row appears in all
// three.
struct Lists {
    LocaleList byLangId;
    LocaleList byShortId;
    LocaleList native;
};

const Lists& AllLists() {
    // The initialiser runs once, even when several threads ask at the same time, and the
    // references handed out stay valid until the program's static objects are destroyed.
    static const Lists lists = [] {
        Lists built;
        for (const auto& row : kWindowsLocales) {
            const QLocale locale(QString::fromLatin1(row.qtName));
            const QString id = QString::fromLatin1(row.languageId);
            // QLocale gives these two names in English whatever the user's language is: de_DE
            // becomes "German (Germany)".
            const QString localized =
                QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                              QLocale::territoryToString(locale.territory()));
            built.byLangId.append({id, localized, id});
            built.byShortId.append({id, localized, id});
            // The native list holds the language's name for itself, without the territory:
            // "Deutsch" for 0407.
            built.native.append({id, locale.nativeLanguageName(), id});
        }
        return built;
    }();
    return lists;
}

} // namespace

const LocaleList& LanguageNamesByLangID() {
    return AllLists().byLangId;
}
const LocaleList& LanguageNamesByShortID() {
    return AllLists().byShortId;
}
const LocaleList& NativeNamesByLangID() {
    return AllLists().native;
}

// Searches from the front and returns the first match, or an empty string when no entry has the
// key. Case is ignored, so "040C" finds the entry stored as "040c".
QString FindLocaleName(const LocaleList& list, QStringView key) {
    for (const auto& entry : list) {
        if (key.compare(entry.key, Qt::CaseInsensitive) == 0) {
            return entry.name;
        }
    }
    return {};
}

// Gives the three-letter name for an id, such as "DEU" for "0407", or an empty string for an id
// the table does not have.
QString AbbreviatedLanguageName(QStringView languageId) {
    for (const auto& row : kWindowsLocales) {
        if (languageId.compare(QLatin1String(row.languageId), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(row.abbreviated);
        }
    }
    return {};
}

// Goes from the messages locale to its language id, then to the abbreviated name, and keeps two
// letters in lower case: 0409 gives "ENU" and then "en". These are not always ISO codes, since
// 0804 gives "CHS" and so "ch". An id outside the table gives an empty string.
QString GetUserLanguageCode() {
    return AbbreviatedLanguageName(LanguageIdOfLocale(messagesLocale())).left(2).toLower();
}

} // namespace tzgm::uikit
