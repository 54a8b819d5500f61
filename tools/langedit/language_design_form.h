#pragma once
// TnxLanguageDesignForm: the translation editor. One tab per language with a two-column grid
// (source text, translation); languages are added and deleted by locale, source texts added
// and deleted, a language edited as plain text, and everything saved to the language file.
//
// Every action finds its language by the name the tab carries, never by the tab's position:
// languages without a tab (names that are no language id, such as the monitor's "CH" and
// "US") would otherwise shift the positions. Saving replaces the file atomically.
//
// Eight tabs are shown at a time; the selected tab is always one of them, so the grid below
// the tabs always belongs to a tab the translator can see (and Delete Language deletes it).
//
// A row without a translation keeps an empty translation cell (shown greyed with its source
// text): saving writes no line for it, so it stays untranslated and listed as missing. A
// translation equal to its source text is saved only when it was typed or loaded as such.
#include "uikit/language/nx_language.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tzgm::langedit {

class TnxLanguageDesignForm : public QWidget {
    Q_OBJECT

public:
    // Edits lang's languages; saving writes them to fileName. lang must outlive the form.
    TnxLanguageDesignForm(uikit::TnxLanguage* lang, QString fileName, QWidget* parent = nullptr);
    ~TnxLanguageDesignForm() override;

    void LoadLanguageAndCreateTranslateTabList(uikit::TnxLanguage* lang);

    // The actions of the form's buttons, callable without clicking.
    void AddLanguage(int comboRow);
    void DeleteLanguage();
    void PrevPage();
    void NextPage();
    void AddConstText(const QString& text);
    void DeleteItemFromList(int row);
    void OpenTextList();
    void SaveTextList();
    // Selects a tab, paging so that it is shown.
    void SelectTab(int tab);
    // Rebuilds the languages from the grids and writes the file; false with *error when the
    // file could not be written (the old file is then whole) or there is no language.
    bool SaveToLanguageFile(QString* error);

    // Adds every text of the programs' forms that the source list lacks (what the designer
    // collected before opening the editor) and refills the tabs.
    void AddCollectedTexts(const QStringList& texts);

    QTabWidget* tabs() const { return TabControl1; }
    QTableWidget* gridAt(int tab) const;
    QString languageNameAt(int tab) const;
    int firstShownTab() const { return FFirstTab; }
    QPlainTextEdit* memo() const { return MemoTextList; }
    QDialog* textListPopup() const { return PopupTextList; }

private:
    int AddTab(const QString& title, const QString& languageName);
    void FillGrid(QTableWidget* grid, const QString& languageName);
    const LanguageTable* TableNamed(const QString& name) const;
    void PageTo(int tab);
    void ShowPage();

    uikit::TnxLanguage* FLang;
    QString FFileName;
    int FFirstTab = 0;
    // While ShowPage hides tabs, the tab bar moves the selection off a hidden tab on its own;
    // those moves must not page again.
    bool FPaging = false;

    QComboBox* LangCombo;
    QPushButton* BtnPrevPage;
    QPushButton* BtnNextPage;
    QTabWidget* TabControl1;
    QDialog* PopupTextList;
    QLabel* LabelTextListTitle;
    QPlainTextEdit* MemoTextList;
    QLineEdit* TBConstText;
    uikit::TnxLanguage* nxLanguage1;
};

} // namespace tzgm::langedit
