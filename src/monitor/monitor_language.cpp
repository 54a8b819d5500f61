/*
 * Builds one list of languages in the constructor and translates through the table at current_,
 * which is -1 for no translation or a valid position. The list does not change afterwards, so
 * positions stay valid. Languages from the file come first and therefore win over a built-in one
 * of the same name.
 */
#include "monitor/monitor_language.h"

#include "monitor/monitor_language_tables.h"

#include <QLocale>

namespace tzgm::monitor {

MonitorLanguage::MonitorLanguage(const QString& folder) {
    std::vector<Language> fromFile;
    if (ReadLanguageFileOf(folder, &fromFile, &fileError_)) {
        languages_ = std::move(fromFile);
    }
    for (auto& language : BuiltInMonitorLanguages()) {
        languages_.push_back(std::move(language));
    }
    // The built-in table asks for AutoSelect and "ch" while loading; both only store the
    // name, and the user locale's code is selected once loading has ended.
    SetLang(UserLanguageCode());
}

void MonitorLanguage::SetLang(const QString& name) {
    lang_ = name;
    if (name == QLatin1String("en")) {
        current_ = -1;
        return;
    }
    const int index = GetLanguageIndexByShortID(name);
    // After "ch", an unknown "de" changes what Lang() returns while texts stay Chinese.
    if (index >= 0) {
        current_ = index;
    }
}

int MonitorLanguage::GetLanguageIndexByShortID(const QString& name) const {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        if (languages_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString MonitorLanguage::GetLanguageShortIDByIndex(int index) const {
    if (index < 0 || index >= LanguageCount()) {
        return {};
    }
    return languages_[static_cast<std::size_t>(index)].name;
}

QString MonitorLanguage::Translate(const QString& text) const {
    if (text.isEmpty() || current_ < 0) {
        return text;
    }
    const QString found = languages_[static_cast<std::size_t>(current_)].table.value(text);
    // An entry with an empty translation counts as missing, so a label never turns blank because
    // of it.
    return found.isEmpty() ? text : found;
}

} // namespace tzgm::monitor
