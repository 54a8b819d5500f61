#pragma once
// The monitor's translation: the languages of nx.local beside the program, then the two
// languages built into the monitor, "CH" and "US". A language is chosen by name (without
// regard to case, the first of that name) or by position; "en" turns translation off.
#include <QHash>
#include <QString>

#include <vector>

namespace tzgm::monitor {

class MonitorLanguage {
public:
    struct Language {
        QString name;
        QHash<QString, QString> table;
    };

    // Reads nx.local from folder when it is there, then appends the built-in languages. The
    // user locale's two-letter code is selected last, as the form's own loading does.
    explicit MonitorLanguage(const QString& folder);

    const QString& Lang() const { return lang_; }
    // A known name makes its table current, "en" makes none current, any other name only
    // takes the name.
    void SetLang(const QString& name);
    int GetLanguageIndexByShortID(const QString& name) const;
    QString GetLanguageShortIDByIndex(int index) const;
    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    // The current table's translation of text, or text when there is none.
    QString Translate(const QString& text) const;
    // Why nx.local was not used; empty when it was used or is absent.
    const QString& FileError() const { return fileError_; }

private:
    std::vector<Language> languages_;
    int current_ = -1;
    QString lang_;
    QString fileError_;
};

} // namespace tzgm::monitor
