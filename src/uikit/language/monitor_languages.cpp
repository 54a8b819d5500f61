#include "uikit/language/monitor_languages.h"

#include "core/language/language_sources.h"

#include <QtGlobal>

#include <cstdio>

// A resource compiled into a static library is only linked in when something refers to it.
static void InitMonitorLanguageResource() {
    Q_INIT_RESOURCE(monitor_languages);
}

namespace tzgm::uikit {

const LanguageSet& MonitorBuiltInLanguages() {
    static const LanguageSet set = [] {
        InitMonitorLanguageResource();
        LanguageSet built;
        QString error;
        if (!ReadLanguageSourceFolder(QStringLiteral(":/tzgm/lang/monitor"), &built, &error)) {
            // Only a broken build gets here; the tests read the same folder.
            std::fprintf(stderr, "built-in languages: %s\n", qPrintable(error));
        }
        return built;
    }();
    return set;
}

} // namespace tzgm::uikit
