/*
 * Searches PATH for programs and reads CI trimmed and in lower case, so " FALSE " counts as off.
 */
#include "support/prerequisites.h"

#include <QStandardPaths>

namespace tzgm::test {

QString findTool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

bool prerequisitesRequired() {
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

} // namespace tzgm::test
