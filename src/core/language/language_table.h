#pragma once
// One language of the language stream: its name and its table of lines "source=translation".
// The lines are kept sorted (by UTF-16 code unit, case counts) and each line once, so the order
// and the repeats of a stream's lines never change what is loaded. A line is filed under its
// part before the first "=": a source text that itself holds "=" can never be looked up whole.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tzgm {

class LanguageTable {
public:
    LanguageTable() = default;
    explicit LanguageTable(QString name);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Sorted, without repeats.
    const QStringList& lines() const { return lines_; }
    qsizetype lineCount() const { return lines_.size(); }

    // Inserts a line at its sorted place; a line already present is dropped.
    void insertLine(const QString& line);
    // Replaces every line with the given ones, sorted and without repeats.
    void setLines(const QStringList& lines);

    // The translation of the first line filed under source, and whether there is one. An
    // empty translation is a line all the same (it shows its source text untranslated).
    bool lookUp(QStringView source, QString* translation) const;
    bool hasLineFor(QStringView source) const { return lookUp(source, nullptr); }

    // Removes every line filed under source, then files source=translation.
    void setTranslation(const QString& source, const QString& translation);
    // Removes every line filed under source.
    void removeSource(QStringView source);

    bool operator==(const LanguageTable& other) const {
        return name_ == other.name_ && lines_ == other.lines_;
    }

private:
    void rebuildIndex() const;

    QString name_;
    QStringList lines_;
    // Source text -> position of its first line; built on the first look-up after a change.
    mutable QHash<QString, qsizetype> index_;
    mutable bool indexValid_ = false;
};

// The part of a line before its first "=" (the whole line when it has none).
QStringView SourceOfLine(QStringView line);
// The part of a line after its first "=" (empty when it has none).
QStringView TranslationOfLine(QStringView line);

} // namespace tzgm
