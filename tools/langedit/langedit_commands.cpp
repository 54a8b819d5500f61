/*
 * Runs the language tool without its window: it converts between a source folder and a language
 * file, or lists untranslated texts. RunCommand picks the job by the first argument and the
 * argument count, and each job first reads its whole input into a LanguageSet. Errors and wrong
 * use go to err, while results go to out, so a list of missing texts can be piped on its own.
 */
#include "langedit_commands.h"

#include "core/language/language_sources.h"
#include "core/language/language_stream.h"
#include "uikit/language/form_builders.h"

namespace tzgm::langedit {

namespace {

int Build(const QString& folder, const QString& file, QTextStream& err) {
    LanguageSet set;
    QString error;
    // The || stops at the first failure, so FILE is not written when the folder cannot be read,
    // and error holds the message of the step that failed.
    if (!ReadLanguageSourceFolder(folder, &set, &error) || !WriteLanguageFile(file, set, &error)) {
        err << error << Qt::endl;
        return 2;
    }
    return 0;
}

int Dump(const QString& file, const QString& folder, QTextStream& err) {
    LanguageSet set;
    QString error;
    if (!ReadLanguageFile(file, &set, &error) || !WriteLanguageSourceFolder(folder, set, &error)) {
        err << error << Qt::endl;
        return 2;
    }
    return 0;
}

// The texts to check: the file's source list, and every text the registered forms show.
int Missing(const QString& file, QStringList names, QTextStream& out, QTextStream& err) {
    LanguageSet set;
    QString error;
    if (!ReadLanguageFile(file, &set, &error)) {
        err << error << Qt::endl;
        return 2;
    }
    QStringList texts = set.sources;
    // A form text that is absent from the file's source list is checked too, once.
    for (const auto& text : uikit::CollectFormTexts()) {
        if (!texts.contains(text)) {
            texts.append(text);
        }
    }
    if (names.isEmpty()) {
        for (const auto& language : set.languages) {
            names.append(language.name());
        }
    }
    int lacking = 0;
    for (const auto& name : names) {
        const LanguageTable* table = nullptr;
        for (const auto& language : set.languages) {
            if (language.name().compare(name, Qt::CaseInsensitive) == 0) {
                // Points into set.languages, which must not change while table is in use.
                table = &language;
                break;
            }
        }
        if (table == nullptr) {
            err << file << " holds no language " << name << Qt::endl;
            // An unknown name ends the run at once, even when lines for earlier names are already
            // printed.
            return 2;
        }
        for (const auto& text : texts) {
            if (!table->hasLineFor(text)) {
                out << name << '\t' << text << Qt::endl;
                // Counts per language: one text lacking in two languages adds 2.
                ++lacking;
            }
        }
    }
    return lacking == 0 ? 0 : 1;
}

} // namespace

QString Usage() {
    return QStringLiteral(
        "usage: tzgm-langedit [FILE]                  edit FILE (default: nx.local beside "
        "the program)\n"
        "       tzgm-langedit --build FOLDER FILE     build FILE from a source folder\n"
        "       tzgm-langedit --dump FILE FOLDER      write the languages of FILE as a source "
        "folder\n"
        "       tzgm-langedit --missing FILE [NAME...] list the texts each named language "
        "lacks\n"
        "A source folder holds languages.txt (the names in order), sources.txt and one "
        "NAME.txt\nper language with lines source=translation, all UTF-8.\n");
}

bool IsCommand(const QStringList& arguments) {
    // Any leading "--" counts, so a mistyped command gets the usage text and exit code 2 instead
    // of opening the editor.
    return !arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--"));
}

int RunCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // value(0) yields an empty string for an empty list, which then falls through to the usage
    // text.
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help")) {
        out << Usage();
        return 0;
    }
    if (command == QLatin1String("--build") && arguments.size() == 3) {
        return Build(arguments[1], arguments[2], err);
    }
    if (command == QLatin1String("--dump") && arguments.size() == 3) {
        return Dump(arguments[1], arguments[2], err);
    }
    if (command == QLatin1String("--missing") && arguments.size() >= 2) {
        // With no names given, mid(2) is empty and Missing() checks every language in the file.
        return Missing(arguments[1], arguments.mid(2), out, err);
    }
    err << Usage();
    return 2;
}

} // namespace tzgm::langedit
