#pragma once
// The readable form of a language stream, kept under version control: a folder of UTF-8 text
// files, one line each entry, so that a change of one translation is a one-line diff.
//   languages.txt   the language names in stream order ("0409", "0804", "0404")
//   sources.txt     the source texts
//   <name>.txt      one per language: its lines "source=translation"
// Empty lines carry nothing; a CR before a line's LF is dropped (files edited on Windows);
// every other character, blanks at either end included, belongs to the text.
#include "core/language/language_stream.h"

#include <QString>

namespace tzgm {

// A language name that may become a file name: letters, digits, "_" and "-", at most 32.
bool IsUsableLanguageFileName(QStringView name);

// Reads a source folder. Every table line must be filed under a text of sources.txt, and
// every language of languages.txt must have its file; otherwise false with *error.
bool ReadLanguageSourceFolder(const QString& folder, LanguageSet* result, QString* error);

// Writes a set as a source folder (files replaced atomically one by one). Refuses names that
// cannot be file names and names used twice.
bool WriteLanguageSourceFolder(const QString& folder, const LanguageSet& set, QString* error);

} // namespace tzgm
