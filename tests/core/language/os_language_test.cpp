/*
 * Checks how a locale name becomes a language id string, first with names passed in directly and
 * then with names found through environment variables.
 */
#include "core/language/os_language.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tzgm;
using tzgm::test::ScopedEnvironmentVariable;

TEST(OsLanguage, LocaleNamesMapToLanguageIds) {
    // The territory chooses between the two Chinese ids, and a bare "zh" gives 0804. An unknown
    // language, "C", "POSIX" and an empty name fall back to 0409.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "0804"}, {"zh_SG", "0804"},       {"zh_TW.UTF-8", "0404"},
        {"zh_HK", "0404"},       {"zh_MO.Big5", "0404"},  {"zh", "0804"},
        {"en_US.UTF-8", "0409"}, {"C", "0409"},           {"C.UTF-8", "0409"},
        {"POSIX", "0409"},       {"es_ES.UTF-8", "0C0A"}, {"es_AR", "0C0A"},
        {"de_DE@euro", "0407"},  {"xx_YY", "0409"},       {"", "0409"},
    };
    for (const auto& [locale, id] : cases) {
        EXPECT_EQ(LanguageIdOfLocale(QString::fromLatin1(locale)), id) << locale;
    }
}

TEST(OsLanguage, EnvironmentDecidesInTheUsualOrder) {
    struct Case {
        std::optional<QByteArray> all, messages, lang;
        const char* id;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "0409"},
        {std::nullopt, std::nullopt, "zh_TW.UTF-8", "0404"},
        {std::nullopt, "zh_CN.UTF-8", "zh_TW.UTF-8", "0804"},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8", "0409"},
        {"", "", "zh_TW.UTF-8", "0404"},
    };
    for (const Case& c : cases) {
        // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as unset, so
        // the last row passes over two empty strings and yields 0404. The guards are named locals
        // because they must outlive the call below.
        ScopedEnvironmentVariable all("LC_ALL", c.all);
        ScopedEnvironmentVariable messages("LC_MESSAGES", c.messages);
        ScopedEnvironmentVariable lang("LANG", c.lang);
        EXPECT_EQ(GetOSDefaultLang(), c.id) << c.lang.value_or("-").constData();
    }
}
