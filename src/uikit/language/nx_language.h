#pragma once
// TnxLanguage: switches the texts of the registered forms between languages at run time.
//
// It owns the languages of the program (from nx.local beside the program, then any built-in
// tables appended), keeps the process-wide current table that Translate uses, and on every
// change of Lang walks the registered forms through the meta-object system, translating the
// "Caption" and "Hint" of every object (text_properties.h says which Qt property each is).
//
// Every walked object keeps the text it had before its first translation (its source text,
// held in a dynamic property), and each walk translates from that text: any order of
// switches, back to English included, shows exactly the chosen language. A text that the
// owner sets anew after a walk becomes the object's new source text.
//
// A destroyed form leaves the registry at once; a walk never reaches a destroyed object.
#include "core/language/language_stream.h"
#include "uikit/language/program_languages.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace tzgm::uikit {

class TnxLanguage : public QObject {
    Q_OBJECT

public:
    // Fired for an object whose class is in CustomClassList instead of walking it.
    using TOnCustomTranslate =
        std::function<void(QObject* AComponent, QStringList& ATextList, QList<QObject*>& AList,
                           const QString& BaseName, bool ATranslate)>;
    using TOnLanguageChanged = std::function<void(
        TnxLanguage* AComponent, const QString& LanguageShortID, const QString& LanguageLongName)>;

    // Loads nx.local from the program's folder when it is there; one there that cannot be used
    // is reported as a start-up problem (core/store/startup_report.h). An owner that is a window
    // (a QWidget without parent) is registered as a form and counted.
    explicit TnxLanguage(QObject* AOwner);
    // The same, with the language file given (an empty path loads none).
    TnxLanguage(QObject* AOwner, const QString& languageFile);
    ~TnxLanguage() override;

    // nx.local in the folder of the running program.
    static QString LanguageFilePath();

    // Reads a language file for UseProgramLanguages; no file (or an empty path) gives none.
    static ProgramLanguages ReadProgramLanguages(const QString& languageFile);
    // Takes those languages in place of all others; a problem is reported as a start-up
    // problem, and the texts then stay untranslated.
    void UseProgramLanguages(ProgramLanguages read);

    // --- the languages
    // Replaces every language by those of a language file. A damaged or unreadable file
    // leaves the languages empty (untranslated, never half-loaded) and says why on stderr and
    // in *error.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    // Replaces the source list and appends the set's languages after those already loaded
    // (the monitor's built-in tables after the file's).
    void AppendLanguages(const LanguageSet& set);
    const QStringList& Sources() const { return FLanguages.sources; }
    const std::vector<LanguageTable>& Languages() const { return FLanguages.languages; }
    // Source list and languages as one set, for writing a language file.
    const LanguageSet& LanguageData() const { return FLanguages; }
    // Replaces the source list and every language (the translation editor).
    void SetLanguageData(const LanguageSet& set);

    // Position of the first language of that name (without regard to case); -1 when none.
    int GetLanguageIndexByShortID(const QString& Index) const;
    // Name of the language at that position; empty out of range.
    QString GetLanguageShortIDByIndex(int Index) const;
    static QString GetLanguageLongNameByLangID(const QString& LangID);
    static QString GetLanguageLongNameByShortID(const QString& ShortID);
    static QString GetOSDefaultLang();

    // --- Lang
    // "en" (exactly so) turns translation off; another name selects the first language of that
    // name and keeps the current table when there is none. Then every registered form is
    // walked and OnLanguageChanged fires.
    void SetLang(const QString& V);
    const QString& Lang() const { return FLanguageName; }

    // What a loaded form's language component does once its languages are complete (the
    // monitor: after the built-in tables are appended): when a language is named by the user
    // locale's two-letter code ("ch", "en"), its table becomes current and the forms are
    // walked. Lang keeps its value. The monitor's start therefore asks its update question in
    // "CH" where the user locale is Chinese.
    void SelectUserLanguageAfterLoading();

    // --- other properties
    bool Active() const { return FActive; }
    // Outside the form designer (and this program has none) only stores the value.
    void SetActive(bool B) { FActive = B; }
    // Always False; setting it does nothing at run time.
    bool ActiveLoadFromFile() const { return false; }
    void SetActiveLoadFromFile(bool) {}
    bool AutoSelect() const { return FAutoSelect; }
    // True sets Lang to GetUserLanguageCode().
    void SetAutoSelect(bool B);
    const QStringList& SpecialClassName() const { return FTranslateSpecialClassList; }
    const QStringList& CustomClassList() const { return FTranslateCustomClassList; }
    void SetCustomClassList(const QStringList& list) { FTranslateCustomClassList = list; }
    const QStringList& TranslatePropertyList() const { return FTranslatePropertyList; }
    // The number of live TnxLanguage components owned by a form.
    static int nxParentFormCount();

    TOnCustomTranslate OnCustomTranslate;
    TOnLanguageChanged OnLanguageChanged;

    // --- the registered forms
    // Registers a form (a window the screens build) so that language changes reach it, and
    // translates it with the current table at once. Registering twice does nothing.
    static void RegisterForm(QWidget* form);
    static void UnregisterForm(QWidget* form);
    static QList<QWidget*> RegisteredForms();

    // The walk of one object and everything it owns. ATranslate False only collects the
    // source texts into ATextList.
    void TranslateComponent(QObject* C, QStringList& ATextList, bool ATranslate,
                            const QString& BaseName = QString());
    // Translates one form (a dialog built after the language was chosen) with the default
    // special classes; what RegisterForm does for a registered one.
    static void TranslateForm(QObject* form);

    // Sets an object's caption (hint) to the current translation of an English source text
    // and keeps that text as its source, so later switches translate from it: the way for
    // code that sets captions itself ("Start Record" / "Stop Record") to stay right in every
    // language. An object without a caption (hint) is left alone.
    static void SetSourceCaption(QObject* object, const QString& sourceText);
    static void SetSourceHint(QObject* object, const QString& sourceText);

    // The class names of the objects the walk leaves alone, with what they own: the Qt
    // counterparts of menu items, tab strips, list and tree views, status bars and extended
    // combo boxes, and the drawn menu.
    static const QStringList& TranslateSpecialClassNames();
    // "Caption", "Hint".
    static const QStringList& TranslatePropertyNames();
    // Texts the editor adds to every source list: event-list words built by code.
    static const QStringList& DesignConstantTexts();

    // "Form" for a window, else the owner path: the owner chain's names joined by ".".
    static QString GetOwnerPath(const QObject* C);

private:
    // Replaces every language by the file's, or leaves none; *message says why not.
    bool ReadLanguages(const QString& path, QString* message);
    void TranslateTree(QObject* C, QStringList& ATextList, QList<QObject*>& AList, bool ATranslate,
                       const QString& BaseName);
    void TranslateProperties(QObject* C, QStringList& ATextList, bool ATranslate);

    bool FActive = false;
    bool FAutoSelect = false;
    QString FLanguageName;
    QStringList FTranslatePropertyList;
    QStringList FTranslateSpecialClassList;
    QStringList FTranslateCustomClassList;
    LanguageSet FLanguages;
    QWidget* FOwnerForm = nullptr; // only compared, never dereferenced after construction
    bool FOwnedByForm = false;
};

} // namespace tzgm::uikit
