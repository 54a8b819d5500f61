/*
 * Checks the component that translates whole forms: it walks a form's widgets, replaces captions,
 * titles and hints with the chosen table's texts, and can go back to the source texts at any time.
 * The tests append tables to a TnxLanguage, pick one with SetLang, then read the widgets or call
 * Translate. Two things are shared by the whole process: the current language table and the
 * registry of forms. A test must therefore leave no table selected and no form registered, or a
 * later one starts from the wrong state; some tests clear the table by hand, others rely on the
 * component's destruction.
 */
#include "uikit/language/locale_lists.h"
#include "uikit/language/monitor_languages.h"
#include "uikit/language/nx_language.h"
#include "uikit/language/translate.h"

#include "core/store/startup_report.h"
#include "support/broken_files.h"
#include "support/scoped_environment.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace tzgm;
using namespace tzgm::uikit;
using tzgm::test::ScopedEnvironmentVariable;

// Stands for the drawn menu: a special class by its name alone. It lives in a namespace of its
// own, apart from the kit's real tzgm::uikit::TnxMenuEx, which the test links with.
namespace standin {
// Q_OBJECT gives the class a meta-object name of its own; without it the class would report itself
// as QWidget and the walk would have no special name to recognise. Because the class is declared
// in a .cpp file, the generated .moc file has to be included at the end.
class TnxMenuEx : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace standin
using standin::TnxMenuEx;

namespace {

// Each line has the form "source=translation". The name is read as Latin-1, so it must stay plain
// ASCII, while the lines may hold Chinese text.
LanguageTable Table(const char* name, const QStringList& lines) {
    LanguageTable table(QString::fromLatin1(name));
    table.setLines(lines);
    return table;
}

// The positions matter to the tests that look tables up by index: 0409 is 0, 0804 is 1 and 0404 is
// 2. 0409 has no lines at all, so under it every text falls back to its source.
LanguageSet ThreeLanguages() {
    LanguageSet set;
    set.sources = {"Apply", "Exit", "Warning!", "Click here", "a=b", "Blank"};
    set.languages.push_back(Table("0409", {}));
    // The last two lines are edge cases for Translate. "a=b=甲" is split at its first equals sign,
    // giving the key "a" and the value "b=甲", and "Blank=" has an empty translation.
    set.languages.push_back(Table("0804", {"Apply=应用", "Exit=退出", "Warning!=警告！",
                                           "Click here=点击这里", "a=b=甲", "Blank="}));
    // This table has no lines for "a=b" and "Blank".
    set.languages.push_back(
        Table("0404", {"Apply=套用", "Exit=結束", "Warning!=警告！", "Click here=點擊這裡"}));
    return set;
}

// A small form with what the walk must translate, and what it must leave alone.
struct SmallForm {
    // The tables are appended last, when all the widgets exist. The group box and the menu are
    // left without object names; the custom class test relies on that for the group.
    SmallForm() {
        form->setObjectName("FormTest");
        form->setWindowTitle("Warning!");
        apply->setObjectName("BSBTNAPPLY");
        apply->setToolTip("Click here");
        label->setObjectName("LabelTitle");
        check = new QCheckBox("Exit", group);
        menu->addAction("Exit");
        menuLabel = new QLabel("Exit", drawnMenu);
        language = new TnxLanguage(form.get(), QString());
        language->AppendLanguages(ThreeLanguages());
    }
    // Runs before the members are destroyed, so the next test starts without a current table.
    ~SmallForm() { SelectCurrentLanguageTable(nullptr, nullptr); }

    // Takes the four texts the form should show. The warning is expected in two places, the window
    // title and the group's title, and the exit text in two more, the label and the check box.
    void expectShown(const QString& apply_, const QString& exit, const QString& warning,
                     const QString& hint) const {
        EXPECT_EQ(form->windowTitle(), warning);
        EXPECT_EQ(apply->text(), apply_);
        EXPECT_EQ(apply->toolTip(), hint);
        EXPECT_EQ(label->text(), exit);
        EXPECT_EQ(group->title(), warning);
        // The check box is a child of the group, not of the form, so this shows that the walk goes
        // down more than one level.
        EXPECT_EQ(check->text(), exit);
        // Special classes and what they own keep their texts.
        EXPECT_EQ(menu->title(), "Apply");
        EXPECT_EQ(menu->actions().first()->text(), "Exit");
        // The label's own class is an ordinary one; it keeps its text only because its parent is
        // the special class.
        EXPECT_EQ(menuLabel->text(), "Exit");
    }

    // Must stay the first member: the initialisers below use it as parent, and members are
    // initialised in the order of their declaration. It owns all the widgets, so the plain
    // pointers below are never deleted here.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* apply = new QPushButton("Apply", form.get());
    QLabel* label = new QLabel("Exit", form.get());
    QGroupBox* group = new QGroupBox("Warning!", form.get());
    QCheckBox* check = nullptr;
    QMenu* menu = new QMenu("Apply", form.get());
    TnxMenuEx* drawnMenu = new TnxMenuEx(form.get());
    QLabel* menuLabel = nullptr;
    // Owned by the form as well, and made in the constructor body. Having a form as its owner is
    // what puts that form into the registry.
    TnxLanguage* language = nullptr;
};

} // namespace

// The step from 0404 straight to 0804 is the telling one: the button then shows "套用", which is a
// source text in no table, so the right answer can only come from the remembered source "Apply".
TEST(TnxLanguageWalk, EveryOrderOfSwitchesShowsExactlyTheChosenLanguage) {
    SmallForm f;
    f.expectShown("Apply", "Exit", "Warning!", "Click here");
    f.language->SetLang("0804");
    f.expectShown("应用", "退出", "警告！", "点击这里");
    f.language->SetLang("0409");
    f.expectShown("Apply", "Exit", "Warning!", "Click here");
    f.language->SetLang("0404");
    f.expectShown("套用", "結束", "警告！", "點擊這裡");
    f.language->SetLang("0804");
    f.expectShown("应用", "退出", "警告！", "点击这里");
    // "en" turns translation off, and what the walk translated returns to English too.
    f.language->SetLang("en");
    f.expectShown("Apply", "Exit", "Warning!", "Click here");
    // 0409 also shows English, but as a selected table without lines. After "en" there is no
    // current table at all.
    EXPECT_FALSE(HasCurrentLanguageTable());
}

// The label starts with the source "Exit" and shows "退出". Once its owner writes "Apply", the next
// switch must give "套用"; "結束" would mean the old source was still in use.
TEST(TnxLanguageWalk, ATextTheOwnerSetsBecomesTheNewSourceText) {
    SmallForm f;
    f.language->SetLang("0804");
    f.label->setText("Apply");
    f.language->SetLang("0404");
    EXPECT_EQ(f.label->text(), "套用");
    f.language->SetLang("0409");
    EXPECT_EQ(f.label->text(), "Apply");
}

// The setters take a source text and show its translation at once, with no further SetLang. Plain
// setText, by contrast, leaves the text as written until the next walk.
TEST(TnxLanguageWalk, CodeSetCaptionsKeepTheirSourceText) {
    SmallForm f;
    f.language->SetLang("0804");
    TnxLanguage::SetSourceCaption(f.label, "Apply");
    TnxLanguage::SetSourceHint(f.label, "Exit");
    EXPECT_EQ(f.label->text(), "应用");
    EXPECT_EQ(f.label->toolTip(), "退出");
    f.language->SetLang("0409");
    EXPECT_EQ(f.label->text(), "Apply");
    EXPECT_EQ(f.label->toolTip(), "Exit");
    f.language->SetLang("0404");
    EXPECT_EQ(f.label->text(), "套用");
}

TEST(TnxLanguageWalk, CustomClassesGoToTheEventAndAreNotWalked) {
    SmallForm f;
    // The name is given in lower case and still matches QGroupBox, so the comparison ignores case.
    f.language->SetCustomClassList({"qgroupbox"});
    QStringList handed;
    // The visited list already holds the apply button because the button was made before the group
    // and so comes earlier among the form's children.
    f.language->OnCustomTranslate = [&](QObject* component, QStringList&, QList<QObject*>& visited,
                                        const QString& base, bool translate) {
        handed.append(component->objectName().isEmpty() ? "group" : component->objectName());
        EXPECT_TRUE(translate);
        EXPECT_EQ(base, "QWidget");
        EXPECT_TRUE(visited.contains(f.apply));
    };
    f.language->SetLang("0804");
    // One entry means the event fired once, for the group alone. The check box inside it was
    // neither handed over nor translated, as the English text below confirms, while the label
    // beside the group was translated as usual.
    EXPECT_EQ(handed, QStringList{"group"});
    EXPECT_EQ(f.group->title(), "Warning!");
    EXPECT_EQ(f.check->text(), "Exit");
    EXPECT_EQ(f.label->text(), "退出");
}

TEST(TnxLanguageWalk, CollectingReadsSourceTextsAndWritesNothing) {
    SmallForm f;
    f.language->SetLang("0804");
    QStringList texts;
    // The last argument turns translating off, so the walk only adds texts to the list. The form
    // shows Chinese at this point, yet the sources are what must be collected.
    f.language->TranslateComponent(f.form.get(), texts, false);
    // "Exit" and "Warning!" each occur on two widgets, so the raw list may hold repeats in the
    // order of the walk.
    texts.removeDuplicates();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Apply", "Click here", "Exit", "Warning!"}));
    EXPECT_EQ(f.apply->text(), "应用");
}

TEST(TnxLanguageWalk, ADestroyedFormLeavesTheRegistry) {
    const int before = TnxLanguage::nxParentFormCount();
    auto f = std::make_unique<SmallForm>();
    EXPECT_EQ(TnxLanguage::nxParentFormCount(), before + 1);
    EXPECT_TRUE(TnxLanguage::RegisteredForms().contains(f->form.get()));
    // Without an owner it adds no form to the registry, which is why the count below can return to
    // its starting value while this component is still alive.
    TnxLanguage survivor(nullptr, QString());
    survivor.AppendLanguages(ThreeLanguages());
    f.reset();
    EXPECT_EQ(TnxLanguage::nxParentFormCount(), before);
    EXPECT_TRUE(TnxLanguage::RegisteredForms().isEmpty());
    // Walks after the destruction reach nothing destroyed (AddressSanitizer would say so).
    survivor.SetLang("0804");
    survivor.SetLang("0409");

    // A form registered on its own goes when it is destroyed, and a component destroyed
    // before its form takes the form out of the registry.
    auto dialog = std::make_unique<QWidget>();
    // No language component is involved here, so the form's own destruction has to remove the
    // entry.
    TnxLanguage::RegisterForm(dialog.get());
    EXPECT_EQ(TnxLanguage::RegisteredForms().size(), 1);
    dialog.reset();
    EXPECT_TRUE(TnxLanguage::RegisteredForms().isEmpty());
    QWidget form;
    auto* language = new TnxLanguage(&form, QString());
    EXPECT_EQ(TnxLanguage::RegisteredForms().size(), 1);
    // The reverse order: the component goes first and the form is still alive, but the entry must
    // go all the same.
    delete language;
    EXPECT_TRUE(TnxLanguage::RegisteredForms().isEmpty());
    SelectCurrentLanguageTable(nullptr, nullptr);
}

TEST(TnxLanguage, NamesPositionsAndTheEnSwitch) {
    TnxLanguage language(nullptr, QString());
    language.AppendLanguages(ThreeLanguages());
    LanguageSet second;
    second.languages.push_back(Table("US", {"Exit=Quit"}));
    second.languages.push_back(Table("0804", {"Exit=第二"}));
    // A second set is added behind the first, so US gets position 3 and the second 0804 position
    // 4.
    language.AppendLanguages(second);

    // Lookup by name ignores case and returns the first match, so the later 0804 can be reached by
    // its index only. An unknown name gives -1, and an index outside 0 to 4 gives an empty name.
    EXPECT_EQ(language.GetLanguageIndexByShortID("us"), 3);
    EXPECT_EQ(language.GetLanguageIndexByShortID("0804"), 1) << "the first of two of a name";
    EXPECT_EQ(language.GetLanguageIndexByShortID("nope"), -1);
    EXPECT_EQ(language.GetLanguageShortIDByIndex(4), "0804");
    EXPECT_EQ(language.GetLanguageShortIDByIndex(-1), "");
    EXPECT_EQ(language.GetLanguageShortIDByIndex(5), "");

    QStringList changes;
    language.OnLanguageChanged = [&](TnxLanguage* component, const QString& id,
                                     const QString& longName) {
        EXPECT_EQ(component, &language);
        changes.append(id + "|" + longName);
    };
    language.SetLang("0804");
    // The first 0804 table answers; the second would have given "第二".
    EXPECT_EQ(Translate("Exit"), "退出");
    EXPECT_EQ(Translate(""), "");
    EXPECT_EQ(Translate("Blank"), "Blank") << "an empty translation shows the source text";
    EXPECT_EQ(Translate("a=b"), "a=b") << "a text with = is filed under its part before it";
    EXPECT_EQ(Translate("a"), "b=甲");
    EXPECT_EQ(Translate("Unknown"), "Unknown");
    // "EN" is a name like any other: no language bears it, so the table stays.
    language.SetLang("EN");
    EXPECT_EQ(language.Lang(), "EN");
    EXPECT_EQ(Translate("Exit"), "退出");
    // An empty name behaves like an unknown one: the last table stays selected.
    language.SetLang("");
    EXPECT_EQ(Translate("Exit"), "退出");
    language.SetLang("Us");
    EXPECT_EQ(Translate("Exit"), "Quit");
    language.SetLang("en");
    EXPECT_EQ(Translate("Exit"), "Exit");
    // Five calls give five events, including those that found no table. The name is passed on as
    // it was written, "Us" and not "US", and the long name is empty unless the name is a known
    // locale number.
    EXPECT_EQ(changes, (QStringList{"0804|Chinese (China)", "EN|", "|", "Us|", "en|"}));

    language.SetActive(true);
    language.SetActive(true);
    EXPECT_TRUE(language.Active());
    language.SetActiveLoadFromFile(true);
    EXPECT_FALSE(language.ActiveLoadFromFile());
}

// The inner block ends the component's life while its table is the current one. Translate must
// then fall back to the source text and not read a table that has gone.
TEST(TnxLanguage, ADestroyedComponentEndsItsSelection) {
    {
        TnxLanguage language(nullptr, QString());
        language.AppendLanguages(ThreeLanguages());
        language.SetLang("0404");
        EXPECT_EQ(Translate("Exit"), "結束");
    }
    EXPECT_EQ(Translate("Exit"), "Exit");
}

TEST(TnxLanguage, MonitorOrderWithAndWithoutTheLanguageFile) {
    const LanguageSet& builtIn = MonitorBuiltInLanguages();
    ASSERT_EQ(builtIn.languages.size(), 2u);
    EXPECT_EQ(builtIn.sources.size(), 165);
    const LanguageTable& ch = builtIn.languages[0];
    const LanguageTable& us = builtIn.languages[1];
    // Each row holds a source, its Chinese text and its US text. A null US text means that the US
    // table must have no line for that source, which differs from a line that repeats the source,
    // as "UPDATE" does.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"Config", "打开配置", nullptr},
        {"About", "关于软件", nullptr},
        {"Exit", "退出软件", nullptr},
        {"Gaming Mouse Driver", "游戏鼠标驱动", nullptr},
        {"UPDATE", "更新", "UPDATE"},
        {"OK", "确定", "OK"},
        {"Hardware & Software Information:", "硬件与软件信息：",
         "Hardware & Software Information:"},
        {"Hardware Core:1.00.00", "硬件版本：1.00.00", "Hardware Core:1.00.00"},
        {"Software Core:1.00.00", "软件版本：1.00.00", "Software Core:1.00.00"},
        {"Software Update Website:", "软件更新网站：", "Software Update Website:"},
    };
    for (const auto& [source, chinese, english] : rows) {
        QString value;
        EXPECT_TRUE(ch.lookUp(QString::fromUtf8(source), &value) &&
                    value == QString::fromUtf8(chinese))
            << source;
        if (english == nullptr) {
            EXPECT_FALSE(us.hasLineFor(QString::fromUtf8(source))) << source;
        } else {
            EXPECT_TRUE(us.lookUp(QString::fromUtf8(source), &value) &&
                        value == QString::fromUtf8(english))
                << source;
        }
    }
    // These texts must be in neither table, so they are shown in English whichever of the two is
    // selected.
    for (const char* none : {"Find some new files! Do you want to update now?",
                             "About Gaming Mouse Driver", "Group(No.1)", "Group(No.4)"}) {
        EXPECT_FALSE(ch.hasLineFor(QString::fromLatin1(none))) << none;
        EXPECT_FALSE(us.hasLineFor(QString::fromLatin1(none))) << none;
    }

    TnxLanguage without(nullptr, QString());
    without.AppendLanguages(builtIn);
    EXPECT_EQ(without.GetLanguageShortIDByIndex(0), "CH");
    EXPECT_EQ(without.GetLanguageShortIDByIndex(1), "US");
    EXPECT_EQ(without.GetLanguageShortIDByIndex(2), "");

    // The file's three tables are loaded by the constructor, so the built-in ones appended
    // afterwards move from positions 0 and 1 to 3 and 4.
    TnxLanguage with(nullptr, QStringLiteral(TZGM_BIN_DIR "/nx.local"));
    with.AppendLanguages(builtIn);
    const QStringList expected{"0409", "0804", "0404", "CH", "US"};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(with.GetLanguageShortIDByIndex(i), expected[i]) << i;
    }
    // The built-in tables bring their source list, which replaces the file's.
    EXPECT_EQ(with.Sources(), builtIn.sources);
}

TEST(TnxLanguage, ADamagedLanguageFileLeavesTheProgramUntranslated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("nx.local");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QFile shipped(QStringLiteral(TZGM_BIN_DIR "/nx.local"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Cutting the last three bytes leaves a file whose beginning is intact. The loader must reject
    // it as a whole and not keep the languages it could still read.
    file.write(shipped.readAll().chopped(3));
    file.close();

    // Only the constructor is captured, because that is where the file is read and the problem
    // reported.
    testing::internal::CaptureStderr();
    TnxLanguage language(nullptr, path);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(language.Languages().empty());
    EXPECT_NE(message.find("nx.local"), std::string::npos) << message;
    EXPECT_NE(message.find("untranslated"), std::string::npos) << message;
    language.SetLang("0804");
    EXPECT_EQ(Translate("Apply"), "Apply");
}

// Opening a pipe for reading normally blocks until someone writes to it, which would hang the
// program at its start.
TEST(TnxLanguage, ALanguageFileThatIsAPipeIsRefusedAtOnceAndReported) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("nx.local");
    ASSERT_TRUE(test::makeBrokenFile(pipe, test::BrokenFile::Pipe));
    // The list of problems is shared by the whole process and may already have entries, so only
    // those added after this point are counted.
    const qsizetype before = StartupProblems().size();
    std::unique_ptr<TnxLanguage> language;
    EXPECT_TRUE(test::endsWithoutWaitingOn(
        pipe, [&] { language = std::make_unique<TnxLanguage>(nullptr, pipe); }));
    EXPECT_TRUE(language->Languages().empty());
    const QStringList said = StartupProblems().mid(before);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains('"' + pipe + '"') && said[0].contains("is a pipe"))
        << said[0].toStdString();
}

TEST(LocaleLists, DefaultLanguageAndNamesOfTheUsersLocale) {
    struct Case {
        const char* locale;
        const char* id;
        const char* native;
        const char* code;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", "0804", "简体中文", "ch"},
        {"zh_TW.UTF-8", "0404", "繁體中文", "ch"},
        {"zh_HK.UTF-8", "0404", "繁體中文", "ch"},
        {"en_US.UTF-8", "0409", "American English", "en"},
        {"C", "0409", "American English", "en"},
    };
    for (const auto& c : cases) {
        // LC_ALL overrides the other locale variables, so the result does not depend on the
        // machine running the test. The scoped object ends with each pass of the loop.
        ScopedEnvironmentVariable all("LC_ALL", QByteArray(c.locale));
        EXPECT_EQ(TnxLanguage::GetOSDefaultLang(), c.id) << c.locale;
        EXPECT_EQ(GetUserLanguageCode(), c.code) << c.locale;
        EXPECT_EQ(FindLocaleName(NativeNamesByLangID(), TnxLanguage::GetOSDefaultLang()),
                  QString::fromUtf8(c.native))
            << c.locale;
    }
    EXPECT_EQ(FindLocaleName(NativeNamesByLangID(), u"0c04"), "繁體中文");
    EXPECT_EQ(TnxLanguage::GetLanguageLongNameByLangID("0804"), "Chinese (China)");
    EXPECT_EQ(TnxLanguage::GetLanguageLongNameByLangID("0404"), "Chinese (Taiwan)");
    EXPECT_EQ(TnxLanguage::GetLanguageLongNameByShortID("0409"), "English (United States)");
    // Upper-case digits from the default language find the lower-case entry.
    EXPECT_EQ(TnxLanguage::GetLanguageLongNameByLangID("0C0A"),
              TnxLanguage::GetLanguageLongNameByLangID("0c0a"));
    EXPECT_FALSE(TnxLanguage::GetLanguageLongNameByLangID("0c0a").isEmpty());
    EXPECT_EQ(TnxLanguage::GetLanguageLongNameByLangID("US"), "");

    ScopedEnvironmentVariable all("LC_ALL", QByteArray("zh_CN.UTF-8"));
    TnxLanguage language(nullptr, QString());
    LanguageSet set;
    // There is no 0804 table in this set, so automatic selection can succeed only through the
    // language code "ch".
    set.languages.push_back(Table("ch", {"Exit=退出"}));
    language.AppendLanguages(set);
    language.SetAutoSelect(true);
    EXPECT_EQ(language.Lang(), "ch");
    EXPECT_EQ(Translate("Exit"), "退出");
}

TEST(TnxLanguage, TheMonitorStartsInTheUsersLanguageWhenOneBearsItsCode) {
    for (const auto& [locale, expected] :
         {std::pair{"zh_CN.UTF-8", "打开配置"}, std::pair{"en_US.UTF-8", "Config"}}) {
        ScopedEnvironmentVariable all("LC_ALL", QByteArray(locale));
        QWidget form;
        auto* label = new QLabel("Config", &form);
        // Declared after the form on purpose: it is destroyed first and detaches itself from its
        // parent. In the other order the form would try to delete an object that lives on the
        // stack.
        TnxLanguage language(&form, QString());
        // As the form's stored properties come before its stored tables.
        language.SetLang("ch");
        EXPECT_EQ(label->text(), "Config") << "ch names no language yet";
        LanguageSet set;
        set.languages.push_back(Table("CH", {"Config=打开配置"}));
        language.AppendLanguages(set);
        // Under zh_CN the user's code "ch" matches the table "CH" despite the case, and the label
        // is translated. Under en_US the code "en" matches no table and the label stays "Config".
        language.SelectUserLanguageAfterLoading();
        EXPECT_EQ(label->text(), QString::fromUtf8(expected)) << locale;
        // Lang keeps the stored name in both cases, so it does not tell whether a table is in use.
        EXPECT_EQ(language.Lang(), "ch");
        SelectCurrentLanguageTable(nullptr, nullptr);
    }
}

// The registry has to be empty at the start, since a form left by an earlier test would be walked
// too. The owner here is a plain QObject, so nothing is registered, but selecting and the event
// must work all the same.
TEST(TnxLanguageWalk, WithoutARegisteredFormLangSelectsAndFires) {
    ASSERT_TRUE(TnxLanguage::RegisteredForms().isEmpty());
    QObject owner;
    auto* language = new TnxLanguage(&owner, QString());
    EXPECT_TRUE(TnxLanguage::RegisteredForms().isEmpty()) << "an owner that is no form";
    language->AppendLanguages(ThreeLanguages());
    int fired = 0;
    language->OnLanguageChanged = [&](TnxLanguage*, const QString&, const QString&) { ++fired; };
    language->SetLang("0404");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Translate("Apply"), "套用");

    // A form without children: only its own caption and hint.
    QWidget bare;
    bare.setWindowTitle("Exit");
    bare.setToolTip("Apply");
    // Registering translates the form at once with the table already selected; no SetLang follows.
    TnxLanguage::RegisterForm(&bare);
    EXPECT_EQ(bare.windowTitle(), "結束");
    EXPECT_EQ(bare.toolTip(), "套用");
    TnxLanguage::UnregisterForm(&bare);
    SelectCurrentLanguageTable(nullptr, nullptr);
}

#include "nx_language_test.moc"
