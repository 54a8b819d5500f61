#pragma once
// An update checker for the monitor's tests: a shell script put where the monitor looks for
// the checker, in a folder of the test's own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tzgm::test {

inline void writeUpdateChecker(const QString& folder, const QByteArray& script) {
    QFile file(folder + QStringLiteral("/mirelupd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace tzgm::test
