/*
 * Keeps the texts of the registered windows in the chosen language. SetLang copies one of the
 * component's language tables into the process-wide current table and then walks the registered
 * forms, where Translate supplies the text of each caption and hint. A translated object carries
 * its source text and the last written text as dynamic properties, so a switch starts from the
 * source and not from the previous translation. The form registry and the current table are shared
 * by all components, while the languages belong to one. Loading or appending languages changes no
 * shown text until a language is selected.
 */
#include "uikit/language/nx_language.h"

#include "core/language/os_language.h"
#include "core/store/startup_report.h"
#include "uikit/language/locale_lists.h"
#include "uikit/language/text_properties.h"
#include "uikit/language/translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <cstdio>

namespace tzgm::uikit {

namespace {

// Shared by all components of the process and not locked, so it belongs to the GUI thread like the
// widgets it lists.
struct ProcessState {
    QList<QPointer<QWidget>> forms;
    int parentFormCount = 0;
};

ProcessState& State() {
    static ProcessState state;
    return state;
}

// The dynamic properties in which a walked object keeps its source text and the text the
// walk last wrote; a text that differs from the last written one was set by the owner since.
struct SourceKeys {
    const char* source;
    const char* shown;
};
constexpr SourceKeys kCaptionKeys{"tzgmSourceCaption", "tzgmShownCaption"};
constexpr SourceKeys kHintKeys{"tzgmSourceHint", "tzgmShownHint"};

// The name is cached per meta-object, because a walk asks for it once per child. The reference
// points into the hash and may go stale when a new class is inserted, so use it before the next
// call.
const QString& LowerClassName(const QObject* object) {
    static QHash<const QMetaObject*, QString> names;
    const QMetaObject* meta = object->metaObject();
    auto found = names.find(meta);
    if (found == names.end()) {
        // The class's own name without its namespace: "tzgm::uikit::TnxMenuEx" is listed
        // as "TnxMenuEx".
        QString name = QString::fromLatin1(meta->className());
        // With "tzgm::uikit::TnxMenuEx" cut is 11 and mid(13) gives the bare name; without a
        // namespace cut is -1 and the whole name stays.
        const auto cut = name.lastIndexOf(QLatin1String("::"));
        found = names.insert(meta, (cut < 0 ? name : name.mid(cut + 2)).toLower());
    }
    return *found;
}

QSet<QString> LowerSet(const QStringList& names) {
    QSet<QString> set;
    for (const auto& name : names) {
        set.insert(name.toLower());
    }
    return set;
}

bool IsForm(const QObject* object) {
    return object != nullptr && object->isWidgetType() &&
           static_cast<const QWidget*>(object)->isWindow();
}

// Finds the source text first, then writes its translation. Say "Up" was shown as "X": source
// holds "Up" and shown holds "X". On the next walk the property still reads "X", which equals
// shown, so "Up" is translated again. If the owner has set "Down" meanwhile, the property differs
// from shown and "Down" becomes the source. An object never translated before has no stored
// source, so its current text serves.
void TranslateProperty(QObject* C, const char* property, const SourceKeys& keys,
                       QStringList& ATextList, bool ATranslate) {
    const QVariant value = C->property(property);
    if (!value.isValid() || !value.canConvert<QString>()) {
        return;
    }
    const QString current = value.toString();
    const QVariant storedSource = C->property(keys.source);
    QString source = current;
    if (storedSource.isValid() && C->property(keys.shown).toString() == current) {
        source = storedSource.toString();
    }
    if (source.isEmpty()) {
        return;
    }
    // Collected before ATranslate is tested, so both kinds of walk gather source texts and not
    // translations.
    ATextList.append(source);
    if (!ATranslate) {
        return;
    }
    const QString result = Translate(source);
    if (result.isEmpty()) {
        return;
    }
    // An unchanged text is not written again, which spares the setter and whatever the owner
    // attached to it.
    if (result != current) {
        C->setProperty(property, result);
    }
    if (!storedSource.isValid() || storedSource.toString() != source) {
        C->setProperty(keys.source, source);
    }
    // Must match what the property now holds, even when nothing was written above; otherwise the
    // next walk would take a translation for a new source text.
    C->setProperty(keys.shown, result);
}

// Records the source and shown texts along with the property, also when no table is current, so
// that the next walk recognises the text as its own and translates from sourceText.
void WriteSourceText(QObject* object, const char* property, const SourceKeys& keys,
                     const QString& sourceText) {
    if (object == nullptr || property == nullptr) {
        return;
    }
    const QString shown = Translate(sourceText);
    object->setProperty(property, shown);
    object->setProperty(keys.source, sourceText);
    object->setProperty(keys.shown, shown);
}

} // namespace

void TnxLanguage::SetSourceCaption(QObject* object, const QString& sourceText) {
    if (object != nullptr) {
        WriteSourceText(object, TextPropertiesOf(object).caption, kCaptionKeys, sourceText);
    }
}

void TnxLanguage::SetSourceHint(QObject* object, const QString& sourceText) {
    if (object != nullptr) {
        WriteSourceText(object, TextPropertiesOf(object).hint, kHintKeys, sourceText);
    }
}

TnxLanguage::TnxLanguage(QObject* AOwner) : TnxLanguage(AOwner, LanguageFilePath()) {}

// The owner form is registered first and therefore walked with whatever table is already current;
// this component's own languages are only stored afterwards and are not selected here.
TnxLanguage::TnxLanguage(QObject* AOwner, const QString& languageFile) : QObject(AOwner) {
    FTranslatePropertyList = TranslatePropertyNames();
    FTranslateSpecialClassList = TranslateSpecialClassNames();
    if (IsForm(AOwner)) {
        FOwnerForm = static_cast<QWidget*>(AOwner);
        FOwnedByForm = true;
        RegisterForm(FOwnerForm);
        ++State().parentFormCount;
    }
    UseProgramLanguages(ReadProgramLanguages(languageFile));
}

TnxLanguage::~TnxLanguage() {
    // Drops the current table only if this component selected it; a table chosen by another
    // component stays in use.
    ReleaseCurrentLanguageTable(this);
    if (FOwnedByForm) {
        // The component goes with its form, or alone: either way the form must not stay
        // registered, or a later walk would reach a destroyed object.
        UnregisterForm(FOwnerForm);
        --State().parentFormCount;
    }
}

QString TnxLanguage::LanguageFilePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nx.local"));
}

ProgramLanguages TnxLanguage::ReadProgramLanguages(const QString& languageFile) {
    // Without the file the program simply has no translations; a file that is there but
    // cannot be used is a fault the user should hear of.
    ProgramLanguages read;
    if (languageFile.isEmpty() || !QFileInfo::exists(languageFile)) {
        return read;
    }
    // A failed read may have filled part of the set, so it is emptied and only the problem text
    // goes back to the caller.
    if (!ReadLanguageFile(languageFile, &read.Languages, &read.Problem)) {
        read.Languages = LanguageSet{};
    }
    return read;
}

void TnxLanguage::UseProgramLanguages(ProgramLanguages read) {
    FLanguages = std::move(read.Languages);
    if (!read.Problem.isEmpty()) {
        ReportStartupProblem(read.Problem + QStringLiteral(" The texts stay untranslated."));
    }
}

bool TnxLanguage::ReadLanguages(const QString& path, QString* message) {
    // Emptied before reading, so a failure leaves no languages instead of the previous ones.
    FLanguages = LanguageSet{};
    LanguageSet set;
    if (!ReadLanguageFile(path, &set, message)) {
        return false;
    }
    FLanguages = std::move(set);
    return true;
}

bool TnxLanguage::LoadFromFile(const QString& path, QString* error) {
    QString message;
    if (!ReadLanguages(path, &message)) {
        std::fprintf(stderr, "%s The texts stay untranslated.\n", qPrintable(message));
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
    return true;
}

// The new languages go to the end, and name look-ups take the first match, so a language already
// loaded wins over an appended one of the same name.
void TnxLanguage::AppendLanguages(const LanguageSet& set) {
    FLanguages.sources = set.sources;
    FLanguages.languages.insert(FLanguages.languages.end(), set.languages.begin(),
                                set.languages.end());
}

void TnxLanguage::SetLanguageData(const LanguageSet& set) {
    FLanguages = set;
}

int TnxLanguage::GetLanguageIndexByShortID(const QString& Index) const {
    for (size_t i = 0; i < FLanguages.languages.size(); ++i) {
        if (FLanguages.languages[i].name().compare(Index, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

QString TnxLanguage::GetLanguageShortIDByIndex(int Index) const {
    if (Index < 0 || size_t(Index) >= FLanguages.languages.size()) {
        return {};
    }
    return FLanguages.languages[size_t(Index)].name();
}

QString TnxLanguage::GetLanguageLongNameByLangID(const QString& LangID) {
    return FindLocaleName(LanguageNamesByLangID(), LangID);
}

QString TnxLanguage::GetLanguageLongNameByShortID(const QString& ShortID) {
    return FindLocaleName(LanguageNamesByShortID(), ShortID);
}

QString TnxLanguage::GetOSDefaultLang() {
    return tzgm::GetOSDefaultLang();
}

// The order matters: the table is selected before the forms are walked, and the callback runs
// last, when the forms already show the new texts.
void TnxLanguage::SetLang(const QString& V) {
    if (V == QLatin1String("en")) {
        SelectCurrentLanguageTable(nullptr, this);
    } else if (const int index = GetLanguageIndexByShortID(V); index >= 0) {
        // The table's lines are copied, so later changes to FLanguages neither break nor update
        // the current table; only another selection does.
        SelectCurrentLanguageTable(&FLanguages.languages[size_t(index)], this);
    }
    // Stored even when no language has that name, in which case the forms are walked with the
    // table that was current before.
    FLanguageName = V;
    for (QWidget* form : RegisteredForms()) {
        QStringList texts;
        TranslateComponent(form, texts, true);
    }
    if (OnLanguageChanged) {
        OnLanguageChanged(this, V, GetLanguageLongNameByShortID(V));
    }
}

// Unlike SetLang, this gives "en" no special meaning: it looks for a language of that name, and
// without one nothing is walked. OnLanguageChanged does not fire.
void TnxLanguage::SelectUserLanguageAfterLoading() {
    const int index = GetLanguageIndexByShortID(GetUserLanguageCode());
    if (index < 0) {
        return;
    }
    SelectCurrentLanguageTable(&FLanguages.languages[size_t(index)], this);
    for (QWidget* form : RegisteredForms()) {
        QStringList texts;
        TranslateComponent(form, texts, true);
    }
}

// A user code of "en" turns translation off through SetLang. False only stores the flag and leaves
// the current language alone.
void TnxLanguage::SetAutoSelect(bool B) {
    FAutoSelect = B;
    if (B) {
        SetLang(GetUserLanguageCode());
    }
}

int TnxLanguage::nxParentFormCount() {
    return State().parentFormCount;
}

void TnxLanguage::RegisterForm(QWidget* form) {
    if (form == nullptr) {
        return;
    }
    auto& forms = State().forms;
    for (const auto& known : forms) {
        // Leaving here also keeps a second destroyed handler from being connected to the same
        // form.
        if (known == form) {
            return;
        }
    }
    forms.append(form);
    QObject::connect(form, &QObject::destroyed, form,
                     [form] { UnregisterForm(static_cast<QWidget*>(form)); });
    TranslateForm(form);
}

void TnxLanguage::UnregisterForm(QWidget* form) {
    // Qt clears QPointers before it emits destroyed, so a dying form is found by its null entry,
    // and a live one by its address. The form itself is never dereferenced.
    State().forms.removeIf(
        [form](const QPointer<QWidget>& known) { return known.isNull() || known.data() == form; });
}

QList<QWidget*> TnxLanguage::RegisteredForms() {
    QList<QWidget*> live;
    for (const auto& form : State().forms) {
        if (!form.isNull()) {
            live.append(form.data());
        }
    }
    return live;
}

void TnxLanguage::TranslateForm(QObject* form) {
    // Built on first use and kept until the process ends. Its null owner matters: a form as owner
    // would be registered in the constructor and call TranslateForm again while this static is
    // still being initialised. The empty path loads no languages, and none are needed, since
    // Translate reads the shared table.
    static TnxLanguage* const walker = new TnxLanguage(nullptr, QString());
    QStringList texts;
    walker->TranslateComponent(form, texts, true);
}

// The class lists are applied to children only, so an object passed in directly is translated even
// if its class is a special one.
void TnxLanguage::TranslateComponent(QObject* C, QStringList& ATextList, bool ATranslate,
                                     const QString& BaseName) {
    if (C == nullptr) {
        return;
    }
    const QString base = BaseName.isEmpty() ? GetOwnerPath(C) : BaseName;
    QList<QObject*> visited{C};
    if (C->children().isEmpty()) {
        TranslateProperties(C, ATextList, ATranslate);
        return;
    }
    TranslateTree(C, ATextList, visited, ATranslate, base);
}

void TnxLanguage::TranslateTree(QObject* C, QStringList& ATextList, QList<QObject*>& AList,
                                bool ATranslate, const QString& BaseName) {
    const QSet<QString> special = LowerSet(FTranslateSpecialClassList);
    const QSet<QString> custom = LowerSet(FTranslateCustomClassList);
    // Mirrors AList for quick look-ups, so an object already listed there is not walked a second
    // time.
    QSet<const QObject*> seen(AList.cbegin(), AList.cend());

    // A property write may run the owner's code; an object it destroys is not walked.
    struct Level {
        QPointer<QObject> object;
        QString base;
    };
    // Depth first in the owner's order, as a recursive walk would go, without recursion so a
    // deep tree cannot exhaust the stack.
    QList<Level> pending{{C, BaseName}};
    while (!pending.isEmpty()) {
        const Level level = pending.takeLast();
        if (level.object.isNull()) {
            continue;
        }
        TranslateProperties(level.object, ATextList, ATranslate);
        // Tested again because the property writes just made may have destroyed the object.
        if (level.object.isNull()) {
            continue;
        }
        // A window adds nothing to the path, since its base is already its class name. Under a
        // form of class F, the children of a panel named "p" get "F.p".
        const QString childBase = IsForm(level.object)
                                      ? level.base
                                      : level.base + QLatin1Char('.') + level.object->objectName();
        const QObjectList children = level.object->children();
        QList<Level> next;
        next.reserve(children.size());
        for (QObject* X : children) {
            const QString& name = LowerClassName(X);
            if (special.contains(name)) {
                continue;
            }
            // Special classes were filtered out above, so a class in both lists never reaches the
            // callback. Without a callback the object is passed over, together with what it owns.
            if (custom.contains(name)) {
                if (OnCustomTranslate) {
                    OnCustomTranslate(X, ATextList, AList, level.base, ATranslate);
                }
                continue;
            }
            if (seen.contains(X)) {
                continue;
            }
            seen.insert(X);
            AList.append(X);
            next.append({X, childBase});
        }
        // Pushed in reverse because takeLast takes from the end: for children A and B the list
        // ends in B, A, so A and its descendants come before B.
        for (auto it = next.rbegin(); it != next.rend(); ++it) {
            pending.append(std::move(*it));
        }
    }
}

void TnxLanguage::TranslateProperties(QObject* C, QStringList& ATextList, bool ATranslate) {
    const TextProperties properties = TextPropertiesOf(C);
    if (properties.caption != nullptr) {
        TranslateProperty(C, properties.caption, kCaptionKeys, ATextList, ATranslate);
    }
    if (properties.hint != nullptr) {
        TranslateProperty(C, properties.hint, kHintKeys, ATextList, ATranslate);
    }
}

// Compared with the object's own class name, not its bases: a class derived from QMenu is walked
// unless its own name is listed too.
const QStringList& TnxLanguage::TranslateSpecialClassNames() {
    static const QStringList names{
        QStringLiteral("QAction"),     QStringLiteral("QMenu"),       QStringLiteral("QTabBar"),
        QStringLiteral("QListView"),   QStringLiteral("QListWidget"), QStringLiteral("QTreeView"),
        QStringLiteral("QTreeWidget"), QStringLiteral("QStatusBar"),  QStringLiteral("QComboBox"),
        QStringLiteral("TnxMenuEx"),
    };
    return names;
}

const QStringList& TnxLanguage::TranslatePropertyNames() {
    static const QStringList names{QStringLiteral("Caption"), QStringLiteral("Hint")};
    return names;
}

// Translate matches case exactly, so these must keep the spelling used where the words are shown,
// "Wheel up(Mouse)" beside "Wheel Down(Mouse)" included.
const QStringList& TnxLanguage::DesignConstantTexts() {
    static const QStringList texts{
        QStringLiteral("Down"),
        QStringLiteral("Up"),
        QStringLiteral("ms"),
        QStringLiteral("Mouse Click"),
        QStringLiteral("Mouse Right Click"),
        QStringLiteral("Mouse Middle Click"),
        QStringLiteral("Backward(Mouse)"),
        QStringLiteral("Forward(Mouse)"),
        QStringLiteral("Wheel up(Mouse)"),
        QStringLiteral("Wheel Down(Mouse)"),
    };
    return texts;
}

// The object's own name is not part of the path. For a label in panel "p" on a window of class F,
// the owner "p" yields "F" and the result is "F.p". An object without a parent that is no window
// gives an empty path.
QString TnxLanguage::GetOwnerPath(const QObject* C) {
    if (C == nullptr) {
        return {};
    }
    if (IsForm(C)) {
        return QString::fromLatin1(C->metaObject()->className());
    }
    const QObject* owner = C->parent();
    if (owner == nullptr) {
        return {};
    }
    if (IsForm(owner)) {
        return QString::fromLatin1(owner->metaObject()->className());
    }
    return GetOwnerPath(owner) + QLatin1Char('.') + owner->objectName();
}

} // namespace tzgm::uikit
