/*
 * Tests the language design form without a user: they set grid cells, press buttons and call the
 * form's methods, then check the grids, the TnxLanguage component the form edits, and the saved
 * file. Text typed in a grid reaches the component and the file on a successful save; text list
 * edits, deleted languages and changed source texts show in the component at once. EditorFixture
 * supplies one component, path and form, while the paging tests and the opening test build their
 * own. Tab and language positions may differ, so lookups go by name.
 */
#include "langedit_commands.h"
#include "language_design_form.h"
#include "open_editor.h"
#include "untranslated_cell_delegate.h"

#include "uikit/language/form_builders.h"
#include "uikit/language/locale_lists.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tzgm;
using namespace tzgm::uikit;
using tzgm::langedit::TnxLanguageDesignForm;

namespace {

LanguageTable Table(const char* name, const QStringList& lines) {
    LanguageTable table(QString::fromLatin1(name));
    table.setLines(lines);
    return table;
}

// AddLanguage() takes a row of the language list; looking it up by id keeps the tests free of row
// numbers, and an unknown id gives -1.
int ComboRowOf(const char* id) {
    const auto& list = LanguageNamesByLangID();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].key == QLatin1String(id)) {
            return i;
        }
    }
    return -1;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A component whose first language has no tab ("CH" is no language id), so tab positions
// and language positions differ by one.
struct EditorFixture : testing::Test {
    EditorFixture() {
        // Languages 0, 1 and 2 are CH, 0409 and 0804, but tabs 0 and 1 are 0409 and 0804. The path
        // names no file until a test saves or writes one.
        LanguageSet set;
        set.sources = {"Apply", "Exit", "OK"};
        set.languages.push_back(Table("CH", {"Exit=退出软件"}));
        set.languages.push_back(Table("0409", {}));
        set.languages.push_back(Table("0804", {"Apply=应用", "Exit=退出"}));
        language.SetLanguageData(set);
        path = dir.filePath("nx.local");
        form = std::make_unique<TnxLanguageDesignForm>(&language, path);
    }

    // Reads the file from disk rather than the component, so tests see what was really saved. A
    // name not found gives a default table.
    LanguageTable Saved(const char* name) {
        LanguageSet set;
        QString error;
        EXPECT_TRUE(ReadLanguageFile(path, &set, &error)) << error.toStdString();
        for (const auto& table : set.languages) {
            if (table.name() == QLatin1String(name)) {
                return table;
            }
        }
        return LanguageTable();
    }

    QTemporaryDir dir;
    QString path;
    // Declared before form, which is given its address, so the form is destroyed first.
    TnxLanguage language{nullptr, QString()};
    std::unique_ptr<TnxLanguageDesignForm> form;
};

} // namespace

TEST_F(EditorFixture, TabsShowLanguageIdsWithTheirGrids) {
    ASSERT_EQ(form->tabs()->count(), 2);
    EXPECT_EQ(form->languageNameAt(0), "0409");
    EXPECT_EQ(form->languageNameAt(1), "0804");
    EXPECT_EQ(form->tabs()->tabText(1), "Chinese (China)");
    const QTableWidget* grid = form->gridAt(1);
    ASSERT_EQ(grid->rowCount(), 3);
    // Column 0 holds the source text and column 1 its translation, with a row for each source:
    // Apply, Exit, OK.
    EXPECT_EQ(grid->item(0, 0)->text(), "Apply");
    EXPECT_EQ(grid->item(0, 1)->text(), "应用");
    EXPECT_EQ(grid->item(2, 1)->text(), "") << "a row without a translation stays empty";
    // The delegate marks row 2 as untranslated though the cell's own text is empty; a placeholder
    // kept as cell text could be saved as a translation.
    const auto* delegate =
        qobject_cast<langedit::UntranslatedCellDelegate*>(grid->itemDelegateForColumn(1));
    ASSERT_NE(delegate, nullptr);
    EXPECT_TRUE(delegate->ShowsPlaceholder(grid->model()->index(2, 1)));
    EXPECT_FALSE(delegate->ShowsPlaceholder(grid->model()->index(0, 1)));
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(EditorFixture, TheTextListEditsTheLanguageItsTabNames) {
    // Tab 1 is language 2 because CH has no tab; taking the tab's position as the language's would
    // edit 0409.
    form->tabs()->setCurrentIndex(1);
    form->OpenTextList();
    EXPECT_TRUE(form->textListPopup()->isVisible());
    EXPECT_EQ(form->textListPopup()->windowTitle(), "Text List: Chinese (China)");
    EXPECT_EQ(form->memo()->toPlainText(), "Apply=应用\nExit=退出")
        << "an untranslated row is no line of the list";

    // Cancel closes the list and changes nothing.
    form->memo()->setPlainText("Exit=离开");
    form->textListPopup()->findChild<QPushButton*>("BtnCancelTextList")->click();
    EXPECT_FALSE(form->textListPopup()->isVisible());
    EXPECT_EQ(language.Languages()[2].lines(), (QStringList{"Apply=应用", "Exit=退出"}));

    form->OpenTextList();
    // The list replaces the whole table: Apply is left out, so its translation goes, and OK gains
    // one.
    form->memo()->setPlainText("Exit=离开\nOK=好");
    form->textListPopup()->findChild<QPushButton*>("BtnSaveTextList")->click();
    EXPECT_FALSE(form->textListPopup()->isVisible());
    const auto& languages = language.Languages();
    EXPECT_EQ(languages[0].lines(), QStringList{"Exit=退出软件"}) << "CH must stay as it was";
    EXPECT_EQ(languages[2].lines(), (QStringList{"Exit=离开", "OK=好"}));
    EXPECT_EQ(form->gridAt(1)->item(1, 1)->text(), "离开");
    EXPECT_EQ(form->gridAt(1)->item(0, 1)->text(), "");
}

// A row left untranslated is saved as no line, so the file still lists it as missing; the
// source text typed as its own translation is saved like any other.
TEST_F(EditorFixture, UntranslatedRowsStayMissingAfterSaving) {
    QString error;
    ASSERT_TRUE(form->SaveToLanguageFile(&error)) << error.toStdString();
    EXPECT_EQ(Saved("0409").lines(), QStringList{});
    EXPECT_EQ(Saved("0804").lines(), (QStringList{"Apply=应用", "Exit=退出"}));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // Four rows are missing: OK in 0804 and all three texts in 0409. That gives exit code 1.
    EXPECT_EQ(langedit::RunCommand({"--missing", path, "0804", "0409"}, outStream, errStream), 1);
    for (const char* line : {"0804\tOK", "0409\tApply", "0409\tExit", "0409\tOK"}) {
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << " not in\n"
                                                           << out.toStdString();
    }
    EXPECT_FALSE(out.contains("0804\tApply"));

    // Row 2 is OK in the 0409 tab; a translation equal to its source must still count as one.
    form->gridAt(0)->item(2, 1)->setText("OK");
    ASSERT_TRUE(form->SaveToLanguageFile(&error)) << error.toStdString();
    EXPECT_EQ(Saved("0409").lines(), QStringList{"OK=OK"});
}

TEST_F(EditorFixture, SavingWritesEveryLanguageByNameAndKeepsThoseWithoutATab) {
    // Adds OK and empties Apply in 0804, so its saved table is Exit and OK.
    form->gridAt(1)->item(2, 1)->setText("确定");
    form->gridAt(1)->item(0, 1)->setText("");
    // The new language gets the last tab, 2, but is language 3 in the file, after CH, 0409 and
    // 0804.
    form->AddLanguage(ComboRowOf("0404"));
    ASSERT_EQ(form->tabs()->count(), 3);
    form->gridAt(2)->item(1, 1)->setText("結束");
    QString error;
    ASSERT_TRUE(form->SaveToLanguageFile(&error)) << error.toStdString();

    LanguageSet saved;
    ASSERT_TRUE(ReadLanguageFile(path, &saved, &error));
    ASSERT_EQ(saved.languages.size(), 4u);
    EXPECT_EQ(saved.languages[0], Table("CH", {"Exit=退出软件"}));
    EXPECT_EQ(saved.languages[1].name(), "0409");
    EXPECT_EQ(saved.languages[2], Table("0804", {"Exit=退出", "OK=确定"}))
        << "an emptied cell stores no line";
    EXPECT_EQ(saved.languages[3], Table("0404", {"Exit=結束"}));
    EXPECT_EQ(saved.sources, (QStringList{"Apply", "Exit", "OK"}));
}

TEST_F(EditorFixture, AFailedSaveLeavesTheOldFileWhole) {
    QString error;
    // The save file's temporary name is longer than a file name may be: the write fails
    // after the old file exists, and the old file must be unchanged.
    path = dir.filePath(QString(250, QLatin1Char('n')));
    form = std::make_unique<TnxLanguageDesignForm>(&language, path);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    form->gridAt(1)->item(2, 1)->setText("确定");
    EXPECT_FALSE(form->SaveToLanguageFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), "old contents");
    // The typed text may enter the component only once the file is written, or memory and disk
    // would disagree.
    EXPECT_FALSE(language.Languages()[2].hasLineFor(u"OK")) << "nothing taken over";

    // Without any language the stream cannot be written at all.
    TnxLanguage empty(nullptr, QString());
    TnxLanguageDesignForm emptyForm(&empty, path);
    EXPECT_FALSE(emptyForm.SaveToLanguageFile(&error));
    EXPECT_TRUE(error.contains("Add a language before saving")) << error.toStdString();
    EXPECT_EQ(ReadAll(path), "old contents");
}

TEST_F(EditorFixture, LanguagesAreAddedOnceAndDeletedByName) {
    const int tabs = form->tabs()->count();
    // 0804 is there already, as tab 1: no second tab appears, and that one is selected.
    form->AddLanguage(ComboRowOf("0804"));
    EXPECT_EQ(form->tabs()->count(), tabs);
    EXPECT_EQ(form->tabs()->currentIndex(), 1);

    form->AddLanguage(ComboRowOf("040c"));
    EXPECT_EQ(form->tabs()->count(), tabs + 1);
    EXPECT_EQ(form->gridAt(2)->item(0, 1)->text(), "") << "a new language starts empty";

    // Deletes language 2 through tab 1; going by position would remove 0409 instead.
    form->tabs()->setCurrentIndex(1);
    form->DeleteLanguage();
    EXPECT_EQ(language.GetLanguageIndexByShortID("0804"), -1);
    EXPECT_EQ(language.GetLanguageIndexByShortID("CH"), 0);
    EXPECT_EQ(form->tabs()->count(), tabs);
    EXPECT_EQ(form->tabs()->currentIndex(), 0);
}

TEST_F(EditorFixture, SourceTextsAreAddedAndDeletedInEveryTab) {
    // An empty text and one already listed are both ignored.
    form->AddConstText("");
    form->AddConstText("Exit");
    EXPECT_EQ(language.Sources().size(), 3);
    // Typed in the row of OK and not saved. Cancel then sorts in at row 1 and moves OK to row 3,
    // where the refilled grid shows the component's empty entry instead.
    form->gridAt(1)->item(2, 1)->setText("typed");
    form->AddConstText("Cancel");
    EXPECT_EQ(language.Sources(), (QStringList{"Apply", "Cancel", "Exit", "OK"}));
    EXPECT_EQ(form->gridAt(1)->item(1, 0)->text(), "Cancel");
    EXPECT_EQ(form->gridAt(1)->item(3, 1)->text(), "") << "refilled from the table";

    form->tabs()->setCurrentIndex(1);
    // Item 0 is Apply. The loop below also checks the tab that is not current, as the sources are
    // shared by all languages.
    form->DeleteItemFromList(0);
    EXPECT_EQ(language.Sources(), (QStringList{"Cancel", "Exit", "OK"}));
    for (int tab = 0; tab < form->tabs()->count(); ++tab) {
        EXPECT_EQ(form->gridAt(tab)->rowCount(), 3);
        EXPECT_EQ(form->gridAt(tab)->item(0, 0)->text(), "Cancel");
    }
}

TEST(LanguageDesignForm, PagesShowEightTabsAtATime) {
    LanguageSet set;
    set.sources = {"OK"};
    for (const char* id :
         {"0401", "0402", "0403", "0404", "0405", "0406", "0407", "0408", "0409", "040b"}) {
        set.languages.push_back(Table(id, {}));
    }
    TnxLanguage language(nullptr, QString());
    language.SetLanguageData(set);
    TnxLanguageDesignForm form(&language, QString());
    // Lists visible tabs counted from 1, while firstShownTab() counts from 0.
    auto shown = [&] {
        QList<int> tabs;
        for (int i = 0; i < form.tabs()->count(); ++i) {
            if (form.tabs()->isTabVisible(i)) {
                tabs.append(i + 1);
            }
        }
        return tabs;
    };
    // Ten tabs less a page of eight leave three starting positions, 0 to 2, and a step moves by
    // one tab.
    ASSERT_EQ(form.tabs()->count(), 10);
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    form.NextPage();
    EXPECT_EQ(shown(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    form.NextPage();
    EXPECT_EQ(shown(), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    form.NextPage();
    EXPECT_EQ(form.firstShownTab(), 2);
    form.PrevPage();
    form.PrevPage();
    // The third step back stays at 0.
    form.PrevPage();
    EXPECT_EQ(form.firstShownTab(), 0);
}

// The selected tab is always on the shown page: a language added past the eighth tab, or one
// whose tab is paged out, is paged to and selected.
TEST(LanguageDesignForm, TheSelectedTabIsAlwaysShown) {
    // Eight languages fill the page exactly, so the next one added must move it.
    LanguageSet set;
    set.sources = {"OK"};
    for (const char* id : {"0401", "0402", "0403", "0404", "0405", "0406", "0407", "0408"}) {
        set.languages.push_back(Table(id, {}));
    }
    TnxLanguage language(nullptr, QString());
    language.SetLanguageData(set);
    TnxLanguageDesignForm form(&language, QString());
    QTabWidget* tabs = form.tabs();

    // One action and the state expected after it. The steps share one form, so their order
    // matters: a step starts where the one before ended.
    struct Step {
        const char* what;
        std::function<void()> act;
        int count;
        int selected;
        int firstShown;
    };
    // The page moves just far enough to show the selected tab: tab 8 needs the start 8 - 7 = 1,
    // tab 9 needs 2, and tab 0 brings it back to 0. After the tenth tab is deleted the start stays
    // at 2, so seven tabs, 2 to 8, are shown.
    const Step steps[] = {
        {"opened", [] {}, 8, 7, 0},
        {"ninth language added", [&] { form.AddLanguage(ComboRowOf("0409")); }, 9, 8, 1},
        {"tenth language added", [&] { form.AddLanguage(ComboRowOf("040b")); }, 10, 9, 2},
        {"paged-out language added again", [&] { form.AddLanguage(ComboRowOf("0401")); }, 10, 0, 0},
        {"paged-out tab selected", [&] { tabs->setCurrentIndex(9); }, 10, 9, 2},
        {"selected tab deleted", [&] { form.DeleteLanguage(); }, 9, 8, 2},
        {"shown tab deleted",
         [&] {
             // Tab 1 lies before the page start of 2, so selecting it pages back before the
             // deletion; eight tabs then remain, which fit from position 0.
             tabs->setCurrentIndex(1);
             form.DeleteLanguage();
         },
         8, 0, 0},
    };
    for (const auto& step : steps) {
        step.act();
        SCOPED_TRACE(step.what);
        ASSERT_EQ(tabs->count(), step.count);
        EXPECT_EQ(tabs->currentIndex(), step.selected);
        EXPECT_EQ(form.firstShownTab(), step.firstShown);
        EXPECT_TRUE(tabs->isTabVisible(tabs->currentIndex()));
        EXPECT_EQ(tabs->currentWidget(), form.gridAt(tabs->currentIndex()));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            EXPECT_EQ(tabs->isTabVisible(tab), tab >= step.firstShown && tab < step.firstShown + 8)
                << "tab " << tab;
        }
    }
    EXPECT_EQ(language.GetLanguageIndexByShortID("040b"), -1);
    EXPECT_EQ(language.GetLanguageIndexByShortID("0402"), -1);
}

// The editor adds the texts of the programs' forms only, also when building a form switches
// its language (and so walks every registered form, the editor's among them if it existed).
TEST(LanguageDesignForm, OpeningAddsOnlyTheProgramsTexts) {
    // The static runs its initialiser once in the process, so repeating this test does not
    // register the builder again.
    static const bool registered = [] {
        RegisterFormBuilder(QStringLiteral("test/SwitchingForm"), [] {
            std::vector<std::unique_ptr<QWidget>> forms;
            auto form = std::make_unique<QWidget>();
            new QLabel(QStringLiteral("Program caption"), form.get());
            // Switching the language inside the builder is the case under test: it happens while
            // the editor is collecting texts.
            TnxLanguage switching(nullptr, QString());
            switching.SetLang(QStringLiteral("en"));
            forms.push_back(std::move(form));
            return forms;
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    QTemporaryDir dir;
    LanguageSet set;
    set.sources = {"OK"};
    set.languages.push_back(Table("0804", {"OK=确定"}));
    const QString path = dir.filePath("nx.local");
    ASSERT_TRUE(WriteLanguageFile(path, set, nullptr));

    TnxLanguage language(nullptr, QString());
    QString error;
    const auto form = langedit::OpenLanguageEditor(&language, path, &error);
    ASSERT_NE(form, nullptr) << error.toStdString();
    EXPECT_TRUE(language.Sources().contains("Program caption"));
    EXPECT_TRUE(language.Sources().contains("OK"));
    // Texts of the editor itself, and a language id, must not become sources.
    for (const char* own : {"Add Language", "Save to language file", "Prev Page", "0804"}) {
        EXPECT_FALSE(language.Sources().contains(QString::fromLatin1(own))) << own;
    }
    EXPECT_EQ(form->gridAt(0)->rowCount(), language.Sources().size());
}
