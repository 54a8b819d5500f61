// The Debian package as CPack builds it from this very build, under the strictest umask an
// administrator may have, read back with dpkg-deb: what apt and dpkg see of it. One package
// serves all the checks. Left to scripts/package.sh and its output: the library dependencies
// (dpkg-shlibdeps takes half a minute on the sanitizer build's programs, so the test does
// without it) and the hardening, which comes from the compiler flags that script gives.
#include "support/child_process.h"
#include "support/prerequisites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using tzgm::test::findTool;
using tzgm::test::runProgram;

const QStringList kCommands{QStringLiteral("tzGMConfig"), QStringLiteral("tzGMMonitor"),
                            QStringLiteral("tzgm-vmouse"), QStringLiteral("tzgm-langedit")};
const QString kAutostartEntry =
    QStringLiteral(TZGM_INSTALL_AUTOSTART_DIR "/tzGMConfig-autostart.desktop");

// A path of the package as dpkg-deb lists it: "./usr/lib/tzgm/config.ini".
QString Listed(const char* folder, const QString& name = {}) {
    const QString path = QString::fromUtf8(folder);
    return QStringLiteral(".") +
           (QDir::isAbsolutePath(path) ? path : QStringLiteral(TZGM_INSTALL_PREFIX "/") + path) +
           QLatin1Char('/') + name;
}

// What a shell pipeline prints to its end; fails the test when it fails.
QString Shell(const QString& pipeline) {
    QString output;
    EXPECT_EQ(runProgram(QStringLiteral("/bin/sh"), {"-c", pipeline}, 60000, &output), 0)
        << pipeline.toStdString() << "\n"
        << output.toStdString();
    return output;
}

// Each line of a tar listing ("drwxr-xr-x root/root 0 date time ./path") whose owner is not
// root or whose mode is not `wanted(path)`; links have no mode of their own.
template <typename Wanted> QStringList ListingFaults(const QString& listing, Wanted wanted) {
    QStringList faults;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields[0].startsWith(QLatin1Char('l'))) {
            continue;
        }
        if (fields[1] != QStringLiteral("root/root") || fields[0] != wanted(fields[5])) {
            faults << line;
        }
    }
    return faults;
}

TEST(DebianPackage, BuiltUnderUmask077ItIsOpenToAllRecommendsItsFontsAndHoldsItsDocuments) {
    if (findTool(QStringLiteral("dpkg-deb")).isEmpty()) {
        TZGM_PREREQUISITE_MISSING("dpkg-deb (dpkg) is not installed");
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const mode_t umask = ::umask(077);
    QString output;
    const int code = runProgram(QStringLiteral(TZGM_CPACK_COMMAND),
                                {"-G", "DEB", "--config", TZGM_BUILD_DIR "/CPackConfig.cmake", "-B",
                                 folder.path(), "-D", "CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF"},
                                240000, &output);
    ::umask(umask);
    ASSERT_EQ(code, 0) << output.toStdString();
    const QStringList debs = QDir(folder.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << output.toStdString();
    const QString deb = folder.filePath(debs.first());

    {
        SCOPED_TRACE("the modes of the files and folders");
        const QString listing = Shell(QStringLiteral("dpkg-deb --contents '%1'").arg(deb));
        QStringList programs;
        for (const QString& name : kCommands) {
            programs << Listed(TZGM_INSTALL_PROGRAM_DIR, name);
        }
        const QStringList faults = ListingFaults(listing, [&](const QString& path) {
            if (path.endsWith(QLatin1Char('/'))) {
                return QStringLiteral("drwxr-xr-x");
            }
            return programs.contains(path) ? QStringLiteral("-rwxr-xr-x")
                                           : QStringLiteral("-rw-r--r--");
        });
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
        // The listing held the deepest folders and the programs.
        EXPECT_TRUE(
            listing.contains(QLatin1Char(' ') + Listed(TZGM_INSTALL_PROGRAM_DIR, "image/\n")));
        EXPECT_TRUE(listing.contains(QLatin1Char(' ') + programs.first() + QLatin1Char('\n')));
    }
    {
        SCOPED_TRACE("the modes of the control files, which dpkg takes as they are");
        const QString control =
            Shell(QStringLiteral("dpkg-deb --ctrl-tarfile '%1' | tar -tvf -").arg(deb));
        const QStringList faults = ListingFaults(control, [](const QString& path) {
            return path.endsWith(QLatin1Char('/')) ? QStringLiteral("drwxr-xr-x")
                                                   : QStringLiteral("-rw-r--r--");
        });
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(control.contains(QStringLiteral(" ./conffiles\n"))) << control.toStdString();
    }
    {
        // The Chinese screens are rows of boxes without a CJK face, and the theme's Latin face
        // is Inter: both come the way Debian brings fonts, as recommendations.
        SCOPED_TRACE("the fonts of the screens");
        const QStringList recommends =
            Shell(QStringLiteral("dpkg-deb --field '%1' Recommends").arg(deb))
                .trimmed()
                .split(QStringLiteral(", "), Qt::SkipEmptyParts);
        EXPECT_TRUE(recommends.contains(QStringLiteral("fonts-wqy-microhei | fonts-noto-cjk")))
            << recommends.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(recommends.contains(QStringLiteral("fonts-inter")));
    }
    {
        // Removed without purging, the package leaves its autostart entry behind (a
        // configuration file); its TryExec keeps the desktop from starting a program that is
        // gone.
        SCOPED_TRACE("the autostart entry");
        EXPECT_EQ(Shell(QStringLiteral("dpkg-deb --info '%1' conffiles").arg(deb)).trimmed(),
                  kAutostartEntry);
        const QString entry =
            Shell(QStringLiteral("dpkg-deb --fsys-tarfile '%1' | tar -xOf - '.%2'")
                      .arg(deb, kAutostartEntry));
        EXPECT_TRUE(entry.contains(QStringLiteral("\nTryExec=tzGMConfig\n")))
            << entry.toStdString();
    }
    {
        // What lintian asks of every package: the copyright and changelog in the package's
        // document folder, and a manual page for each command on PATH.
        SCOPED_TRACE("the documents");
        const QString listing = Shell(QStringLiteral("dpkg-deb --contents '%1'").arg(deb));
        QStringList wanted{Listed(TZGM_INSTALL_DOC_DIR, "copyright\n"),
                           Listed(TZGM_INSTALL_DOC_DIR, "changelog.gz\n")};
        for (const QString& name : kCommands) {
            wanted << Listed(TZGM_INSTALL_BINDIR, name) + " -> "
                   << Listed(TZGM_INSTALL_MAN_DIR, name + ".1.gz\n");
        }
        for (const QString& path : wanted) {
            EXPECT_TRUE(listing.contains(QLatin1Char(' ') + path)) << path.toStdString();
        }
    }
}

} // namespace
