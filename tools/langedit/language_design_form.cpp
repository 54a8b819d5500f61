/*
 * Edits a language set in a window with one tab per language, each tab a grid of source texts
 * beside their translations. Typed translations stay in the cells until the text list popup or
 * SaveToLanguageFile() gathers them. Other changes are made on a copy from LanguageData(), handed
 * back with SetLanguageData(), and only then shown, because FillGrid() reads from FLang. Only a
 * run of tabs starting at FFirstTab is visible; PageTo() and the page buttons move that start and
 * ShowPage() applies it.
 */
#include "language_design_form.h"

#include "untranslated_cell_delegate.h"

#include "uikit/language/locale_lists.h"
#include "uikit/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tzgm::langedit {

namespace {

constexpr int kTabsPerPage = 8;
// Each grid carries its language's short name in this property, because the tab title is a display
// name and cannot be used to look up a table.
constexpr const char* kLanguageNameProperty = "languageName";

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The chosen tab in the accent, as everywhere in the suite.
QString TabBarStyle() {
    using namespace uikit::theme;
    // The first arg() call fills %1 to %5 together. Each later one fills the lowest number left,
    // so the radius must come before the accent to land in %6 and %7.
    return QStringLiteral("QTabBar::tab { background: %1; color: %2; border: 1px solid %3;"
                          " border-bottom: 2px solid %3; border-top-left-radius: %6px;"
                          " border-top-right-radius: %6px; padding: 5px 12px; margin-right: 2px; }"
                          "QTabBar::tab:hover { background: %4; color: %5; }"
                          "QTabBar::tab:selected { background: %4; color: %7;"
                          " border-bottom: 2px solid %7; }")
        .arg(Panel().name(), TextSecondary().name(), Border().name(), HotSurface().name(),
             Text().name())
        .arg(kCornerRadius)
        .arg(Accent().name());
}

QString CellText(const QTableWidget* grid, int row, int column) {
    // A cell that was never given an item has a null pointer here and reads as empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

} // namespace

TnxLanguageDesignForm::TnxLanguageDesignForm(uikit::TnxLanguage* lang, QString fileName,
                                             QWidget* parent)
    : QWidget(parent), FLang(lang), FFileName(std::move(fileName)) {
    setObjectName(QStringLiteral("TnxLanguageDesignForm"));
    setWindowTitle(QStringLiteral("Language Translate"));
    // Wide enough for a page of eight tabs under their full locale names.
    resize(1280, 640);

    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* top = new QHBoxLayout(toolBar);
    auto* label = new QLabel(QStringLiteral("Langs List\uFF1A"), toolBar);
    label->setObjectName(QStringLiteral("Label1"));
    LangCombo = new QComboBox(toolBar);
    LangCombo->setObjectName(QStringLiteral("LangCombo"));
    LangCombo->setMaxVisibleItems(20);
    // AddLanguage() uses the combo row as an index into this same list, so the entries must be
    // added in list order, with none left out or sorted.
    for (const auto& entry : uikit::LanguageNamesByLangID()) {
        LangCombo->addItem(entry.name);
    }
    auto* add = MakeButton("BtnAddLanguage", QStringLiteral("Add Language"), toolBar);
    // Works on the current tab, not on the language chosen in the combo.
    auto* remove = MakeButton("BtnDelet", QStringLiteral("Delete Language"), toolBar);
    BtnPrevPage = MakeButton("BtnPrevPage", QStringLiteral("Prev Page"), toolBar);
    BtnNextPage = MakeButton("BtnNextPage", QStringLiteral("Next Page"), toolBar);
    top->addWidget(label);
    top->addWidget(LangCombo, 1);
    for (auto* button : {add, remove, BtnPrevPage, BtnNextPage}) {
        top->addWidget(button);
    }

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // Paging is ours: the bar's own scroll arrows would page a second way beside Prev/Next
    // Page. In a window narrowed below a page, the names shorten instead (the full name is the
    // tab's tool tip).
    TabControl1->setUsesScrollButtons(false);
    TabControl1->setElideMode(Qt::ElideRight);
    TabControl1->tabBar()->setStyleSheet(TabBarStyle());

    auto* statusBar = new QWidget(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    auto* bottom = new QHBoxLayout(statusBar);
    auto* typeLabel = new QLabel(QStringLiteral("Type Text to translate:"), statusBar);
    typeLabel->setObjectName(QStringLiteral("Text1"));
    TBConstText = new QLineEdit(statusBar);
    TBConstText->setObjectName(QStringLiteral("TBConstText"));
    auto* addText = MakeButton("BTNADDConstText", QStringLiteral("Add Const Text"), statusBar);
    auto* delText =
        MakeButton("BTNDELCONSTTEXT", QStringLiteral("Delete Item From List"), statusBar);
    auto* save =
        MakeButton("sbtnsavelanguagetofile", QStringLiteral("Save to language file"), statusBar);
    auto* textList = MakeButton("SpeedButton2", QStringLiteral("Get/Set Text List"), statusBar);
    bottom->addWidget(typeLabel);
    bottom->addWidget(TBConstText, 1);
    for (auto* button : {addText, delText, save, textList}) {
        bottom->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(TabControl1, 1);
    layout->addWidget(statusBar);

    // One dialog serves every tab; OpenTextList() refills it each time it opens.
    PopupTextList = new QDialog(this);
    PopupTextList->setObjectName(QStringLiteral("PopupTextList"));
    PopupTextList->setModal(true);
    PopupTextList->resize(760, 480);
    // The title stands in the popup too: the window's own title bar is the desktop's, which
    // a borderless desktop does not draw.
    LabelTextListTitle = new QLabel(PopupTextList);
    LabelTextListTitle->setObjectName(QStringLiteral("LabelTextListTitle"));
    LabelTextListTitle->setFont(uikit::theme::UiFont(15, true));
    MemoTextList = new QPlainTextEdit(PopupTextList);
    MemoTextList->setObjectName(QStringLiteral("MemoTextList"));
    MemoTextList->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* strip = new QWidget(PopupTextList);
    strip->setObjectName(QStringLiteral("Layout2"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(QStringLiteral("One line per text: source=translation"), strip);
    hint->setObjectName(QStringLiteral("LabelTextListHint"));
    hint->setForegroundRole(QPalette::PlaceholderText);
    auto* saveList = MakeButton("BtnSaveTextList", QStringLiteral("Save"), strip);
    saveList->setDefault(true);
    auto* cancelList = MakeButton("BtnCancelTextList", QStringLiteral("Cancel"), strip);
    stripLayout->addWidget(hint, 1);
    stripLayout->addWidget(saveList);
    stripLayout->addWidget(cancelList);
    auto* popupLayout = new QVBoxLayout(PopupTextList);
    popupLayout->addWidget(LabelTextListTitle);
    popupLayout->addWidget(MemoTextList, 1);
    popupLayout->addWidget(strip);

    connect(add, &QPushButton::clicked, this, [this] { AddLanguage(LangCombo->currentIndex()); });
    connect(remove, &QPushButton::clicked, this, &TnxLanguageDesignForm::DeleteLanguage);
    connect(BtnPrevPage, &QPushButton::clicked, this, &TnxLanguageDesignForm::PrevPage);
    connect(BtnNextPage, &QPushButton::clicked, this, &TnxLanguageDesignForm::NextPage);
    // ShowPage() hides tabs and sets the selection, which sends this signal again. Without the
    // FPaging check, a selection the tab bar makes on its own would move the page while it is
    // being built.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!FPaging) {
            PageTo(tab);
        }
    });
    connect(addText, &QPushButton::clicked, this, [this] { AddConstText(TBConstText->text()); });
    connect(delText, &QPushButton::clicked, this, [this] {
        // With no tabs the current index is -1 and gridAt() gives null. With no row selected
        // currentRow() is -1, which DeleteItemFromList() refuses.
        if (auto* grid = gridAt(TabControl1->currentIndex())) {
            DeleteItemFromList(grid->currentRow());
        }
    });
    connect(textList, &QPushButton::clicked, this, &TnxLanguageDesignForm::OpenTextList);
    connect(saveList, &QPushButton::clicked, this, [this] {
        SaveTextList();
        PopupTextList->accept();
    });
    connect(cancelList, &QPushButton::clicked, PopupTextList, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        QString error;
        // The window closes only after a successful write; on failure it stays open with the typed
        // cells intact.
        if (SaveToLanguageFile(&error)) {
            close();
        } else {
            QMessageBox::warning(this, QStringLiteral("Save to language file"), error);
        }
    });

    // The editor's own texts follow the current language like any registered form.
    nxLanguage1 = new uikit::TnxLanguage(this, QString());
    // Comes last because adding tabs already runs the paging, which needs the tab control and both
    // page buttons.
    LoadLanguageAndCreateTranslateTabList(lang);
}

TnxLanguageDesignForm::~TnxLanguageDesignForm() {
    // The tab control drops its pages while the form's widgets are destroyed, after this
    // destructor: its selection changes must no longer page a form that is gone.
    disconnect(TabControl1, nullptr, this, nullptr);
}

// The pointer leads into FLang's list, so look the table up again after SetLanguageData() instead
// of keeping it. Null means the language has no table yet.
const LanguageTable* TnxLanguageDesignForm::TableNamed(const QString& name) const {
    const int index = FLang->GetLanguageIndexByShortID(name);
    return index < 0 ? nullptr : &FLang->Languages()[size_t(index)];
}

QTableWidget* TnxLanguageDesignForm::gridAt(int tab) const {
    // -1 is what currentIndex() gives when there are no tabs. An index past the end gives a null
    // widget, and the cast passes that on as null.
    return tab < 0 ? nullptr : qobject_cast<QTableWidget*>(TabControl1->widget(tab));
}

QString TnxLanguageDesignForm::languageNameAt(int tab) const {
    const QTableWidget* grid = gridAt(tab);
    return grid != nullptr ? grid->property(kLanguageNameProperty).toString() : QString();
}

void TnxLanguageDesignForm::FillGrid(QTableWidget* grid, const QString& languageName) {
    const LanguageTable* table = TableNamed(languageName);
    // A tab without a table yet keeps what was typed into it.
    QHash<QString, QString> typed;
    if (table == nullptr) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Keyed by source text, not by row: a text added above moves later rows down, so what
            // was typed in row 3 has to be found again for row 4. This must run before the rows
            // are resized and overwritten.
            typed.insert(CellText(grid, row, 0), CellText(grid, row, 1));
        }
    }
    const QStringList& sources = FLang->Sources();
    grid->setRowCount(int(sources.size()));
    for (int row = 0; row < sources.size(); ++row) {
        const QString& source = sources[row];
        auto* sourceItem = new QTableWidgetItem(source);
        // The source column is the key for saving and deleting, so it cannot be edited.
        sourceItem->setFlags(sourceItem->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 0, sourceItem);
        // No translation leaves the cell empty: the source text in its place would be saved
        // as a translation and hide the row from the list of missing texts.
        QString translation;
        if (table != nullptr) {
            table->lookUp(source, &translation);
        } else {
            translation = typed.value(source);
        }
        // The grid owns its items, and setting a new one frees the old, so the grid can be
        // refilled any number of times.
        grid->setItem(row, 1, new QTableWidgetItem(translation));
    }
}

// Builds and fills the grid before it joins the tab control, which then becomes its parent. A
// language without a table starts with every source text and empty translations. Nothing is added
// to the language set here.
int TnxLanguageDesignForm::AddTab(const QString& title, const QString& languageName) {
    auto* grid = new QTableWidget(0, 2);
    grid->setObjectName(QStringLiteral("Grid_") + languageName);
    grid->setHorizontalHeaderLabels({QStringLiteral("Text"), QStringLiteral("Translation")});
    grid->setColumnWidth(0, 380);
    grid->setColumnWidth(1, 440);
    grid->horizontalHeader()->setStretchLastSection(true);
    // One line a row, as the text stands: leading blanks belong to a source text.
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setItemDelegateForColumn(1, new UntranslatedCellDelegate(0, grid));
    grid->setProperty(kLanguageNameProperty, languageName);
    grid->setToolTip(languageName);
    FillGrid(grid, languageName);
    const int index = TabControl1->addTab(grid, title);
    TabControl1->setTabToolTip(index,
                               title + QStringLiteral(" (") + languageName + QLatin1Char(')'));
    return index;
}

void TnxLanguageDesignForm::LoadLanguageAndCreateTranslateTabList(uikit::TnxLanguage* lang) {
    FLang = lang;
    while (TabControl1->count() > 0) {
        // removeTab() does not delete the page, so its pointer is taken first and the page deleted
        // by hand.
        QWidget* page = TabControl1->widget(0);
        TabControl1->removeTab(0);
        delete page;
    }
    FFirstTab = 0;
    for (const auto& language : FLang->Languages()) {
        const QString title =
            uikit::FindLocaleName(uikit::LanguageNamesByShortID(), language.name());
        // A language whose short name has no known locale name gets no tab, but its table stays in
        // the set.
        if (title.isEmpty()) {
            continue;
        }
        bool shown = false;
        for (int tab = 0; tab < TabControl1->count(); ++tab) {
            // Titles are kept unique, since AddLanguage() finds an existing tab by its title. When
            // two languages share a title, the first one gets the tab.
            shown = shown || TabControl1->tabText(tab) == title;
        }
        if (!shown) {
            AddTab(title, language.name());
        }
    }
    // Each new tab is selected in turn, so the last one ends selected; the paging starts at the
    // first tab, and the selection is the last tab that first page shows.
    ShowPage();
    // With 12 tabs this selects min(12, 8) - 1 = 7, with 3 tabs it selects 2. With none it passes
    // -1, which PageTo() ignores.
    SelectTab(std::min(int(TabControl1->count()), kTabsPerPage) - 1);
}

void TnxLanguageDesignForm::AddLanguage(int comboRow) {
    const auto& byLangId = uikit::LanguageNamesByLangID();
    // Also catches -1, the row of a combo without a selection.
    if (comboRow < 0 || comboRow >= byLangId.size()) {
        return;
    }
    LangCombo->setCurrentIndex(comboRow);
    const QString title = byLangId[comboRow].name;
    for (int tab = 0; tab < TabControl1->count(); ++tab) {
        if (TabControl1->tabText(tab) == title) {
            SelectTab(tab);
            return;
        }
    }
    // The same row is read from two lists, the title from one and the short name from the other,
    // so both must stand in the same order. The language gets its table only when the text list or
    // the file is saved.
    SelectTab(AddTab(title, uikit::LanguageNamesByShortID()[comboRow].key));
}

void TnxLanguageDesignForm::DeleteLanguage() {
    const int tab = TabControl1->currentIndex();
    if (tab < 0) {
        return;
    }
    // The name is stored in the grid, so it must be read before the page is deleted.
    const QString name = languageNameAt(tab);
    QWidget* page = TabControl1->widget(tab);
    TabControl1->removeTab(tab);
    delete page;
    LanguageSet data = FLang->LanguageData();
    const int index = FLang->GetLanguageIndexByShortID(name);
    // A language added in this session may have no table yet; then only its tab goes. The index
    // comes from FLang but fits the copy, which is still unchanged.
    if (index >= 0) {
        data.languages.erase(data.languages.begin() + index);
        FLang->SetLanguageData(data);
    }
    // Keeps the page start on an existing tab: with FFirstTab 4 and four tabs left it becomes 3,
    // with none left 0.
    FFirstTab = std::min(FFirstTab, std::max(0, TabControl1->count() - 1));
    ShowPage();
    // Selects the left neighbour, so deleting tab 5 selects 4. Deleting tab 0 selects the new tab
    // 0.
    SelectTab(TabControl1->count() == 0 ? -1 : std::max(0, tab - 1));
}

void TnxLanguageDesignForm::SelectTab(int tab) {
    // The page moves first, so the tab is visible before it becomes current.
    PageTo(tab);
    TabControl1->setCurrentIndex(tab);
}

// Moves the page only as far as needed to show the tab. With FFirstTab 0, tab 10 gives 10 - 8 + 1
// = 3, a page of tabs 3 to 10. With FFirstTab 5, tab 2 simply becomes the first. A tab already on
// the page leaves FFirstTab alone.
void TnxLanguageDesignForm::PageTo(int tab) {
    if (tab < 0 || tab >= TabControl1->count()) {
        return;
    }
    if (tab < FFirstTab) {
        FFirstTab = tab;
    } else if (tab >= FFirstTab + kTabsPerPage) {
        FFirstTab = tab - kTabsPerPage + 1;
    }
    ShowPage();
}

void TnxLanguageDesignForm::ShowPage() {
    // Restores the earlier value on leaving, so a nested call does not clear the flag for the
    // outer one.
    const QScopedValueRollback paging(FPaging, true);
    const int count = TabControl1->count();
    // The last tab of the page: with FFirstTab 3 and 12 tabs it is 10, with 0 and 5 tabs it is 4.
    // Without tabs it is -1.
    const int last = std::min(FFirstTab + kTabsPerPage, count) - 1;
    // Must be read before the loop, which can change the current tab.
    const int selected = TabControl1->currentIndex();
    for (int tab = 0; tab < count; ++tab) {
        TabControl1->setTabVisible(tab, tab >= FFirstTab && tab <= last);
    }
    // The tab bar moves the selection on its own while tabs are shown and hidden. The
    // selection stays where it was when its tab is on the page, else goes to the nearest tab
    // of the page.
    if (selected >= 0 && last >= FFirstTab) {
        TabControl1->setCurrentIndex(std::clamp(selected, FFirstTab, last));
    }
    BtnPrevPage->setEnabled(FFirstTab >= 1);
    // Enabled while at least one tab lies beyond the page: nine tabs with FFirstTab 0 allow one
    // step, after which 9 - 1 = 8 disables it.
    BtnNextPage->setEnabled(count - FFirstTab >= kTabsPerPage + 1);
}

// Moves the page by one tab, not by a whole page, so seven of the eight tabs stay in view.
void TnxLanguageDesignForm::PrevPage() {
    if (FFirstTab >= 1) {
        --FFirstTab;
        ShowPage();
    }
}

void TnxLanguageDesignForm::NextPage() {
    if (TabControl1->count() - FFirstTab >= kTabsPerPage + 1) {
        ++FFirstTab;
        ShowPage();
    }
}

void TnxLanguageDesignForm::AddConstText(const QString& text) {
    if (text.isEmpty() || FLang->Sources().contains(text)) {
        return;
    }
    AddCollectedTexts({text});
}

void TnxLanguageDesignForm::AddCollectedTexts(const QStringList& texts) {
    LanguageSet data = FLang->LanguageData();
    bool added = false;
    for (const auto& text : texts) {
        // Checks the growing copy, so a text that occurs twice in texts is added once.
        if (!text.isEmpty() && !data.sources.contains(text)) {
            // Inserting at the lower bound keeps a sorted list sorted, and relies on it being
            // sorted already: "Banana" goes between "Apple" and "Cherry".
            data.sources.insert(std::lower_bound(data.sources.begin(), data.sources.end(), text),
                                text);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    // Has to come before the grids are refilled, since FillGrid() takes both source texts and
    // translations from FLang.
    FLang->SetLanguageData(data);
    for (int tab = 0; tab < TabControl1->count(); ++tab) {
        FillGrid(gridAt(tab), languageNameAt(tab));
    }
}

void TnxLanguageDesignForm::DeleteItemFromList(int row) {
    QTableWidget* current = gridAt(TabControl1->currentIndex());
    if (current == nullptr || row < 0 || row >= current->rowCount()) {
        return;
    }
    // Copied out first, because the row it comes from is removed below.
    const QString source = CellText(current, row, 0);
    LanguageSet data = FLang->LanguageData();
    // If the set does not hold the text, nothing is changed and the grids keep their rows.
    if (!data.sources.removeOne(source)) {
        return;
    }
    FLang->SetLanguageData(data);
    for (int tab = 0; tab < TabControl1->count(); ++tab) {
        QTableWidget* grid = gridAt(tab);
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (CellText(grid, r, 0) == source) {
                // Removing the one row leaves the other cells as typed. The loop must stop here,
                // as the following rows have moved up by one.
                grid->removeRow(r);
                break;
            }
        }
    }
}

void TnxLanguageDesignForm::OpenTextList() {
    const QTableWidget* grid = gridAt(TabControl1->currentIndex());
    if (grid == nullptr) {
        return;
    }
    QStringList lines;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString source = CellText(grid, row, 0);
        if (source.isEmpty()) {
            break;
        }
        // Taken from the cells, not from the stored table, so translations typed but not yet saved
        // appear in the popup. Rows without a translation are left out.
        const QString translation = CellText(grid, row, 1);
        if (!translation.isEmpty()) {
            lines.append(source + QLatin1Char('=') + translation);
        }
    }
    MemoTextList->setPlainText(lines.join(QLatin1Char('\n')));
    const QString title =
        QStringLiteral("Text List: ") + TabControl1->tabText(TabControl1->currentIndex());
    PopupTextList->setWindowTitle(title);
    LabelTextListTitle->setText(title);
    // open() returns at once. The dialog is modal, so the user cannot change tabs before
    // SaveTextList() reads the current one.
    PopupTextList->open();
}

void TnxLanguageDesignForm::SaveTextList() {
    const int tab = TabControl1->currentIndex();
    if (tab < 0) {
        return;
    }
    const QString name = languageNameAt(tab);
    LanguageSet data = FLang->LanguageData();
    const int index = FLang->GetLanguageIndexByShortID(name);
    LanguageTable table(name);
    // The memo replaces the whole table, so a line deleted there removes that translation.
    table.setLines(SortedUniqueLines(SplitLanguageLines(MemoTextList->toPlainText())));
    if (index >= 0) {
        // An existing table keeps its place in the list and the name as the set spells it.
        table.setName(data.languages[size_t(index)].name());
        data.languages[size_t(index)] = table;
    } else {
        data.languages.push_back(table);
    }
    // FillGrid() below reads the new table from FLang, so this has to come first.
    FLang->SetLanguageData(data);
    FillGrid(gridAt(tab), name);
}

bool TnxLanguageDesignForm::SaveToLanguageFile(QString* error) {
    // Each tab rebuilds the language it names; a language without a tab keeps its table and
    // its place, and languages new in this session follow in tab order.
    LanguageSet data = FLang->LanguageData();
    const qsizetype sourceCount = data.sources.size();
    for (int tab = 0; tab < TabControl1->count(); ++tab) {
        const QString name = languageNameAt(tab);
        const QTableWidget* grid = gridAt(tab);
        // Searches the copy, not FLang, because the copy gains languages during this loop.
        auto found = std::find_if(
            data.languages.begin(), data.languages.end(), [&](const LanguageTable& language) {
                return language.name().compare(name, Qt::CaseInsensitive) == 0;
            });
        if (found == data.languages.end()) {
            data.languages.emplace_back(name);
            // emplace_back() may move the vector's storage, so the iterator is taken anew.
            found = data.languages.end() - 1;
        }
        QStringList lines;
        // Rows past the source list are not saved, and an empty source text ends the grid's list.
        for (int row = 0; row < grid->rowCount() && row < sourceCount; ++row) {
            const QString source = CellText(grid, row, 0);
            if (source.isEmpty()) {
                break;
            }
            const QString translation = CellText(grid, row, 1);
            if (!translation.isEmpty()) {
                lines.append(source + QLatin1Char('=') + translation);
            }
        }
        // The lines are replaced as a whole, so clearing a cell removes its translation from the
        // file. They follow the order of the grid rows.
        found->setLines(lines);
    }
    if (data.languages.empty()) {
        if (error != nullptr) {
            *error = QStringLiteral("There is no language to save. Add a language before saving.");
        }
        return false;
    }
    if (!WriteLanguageFile(FFileName, data, error)) {
        return false;
    }
    // Only after the file is written does FLang take the new data, so a failed write leaves it as
    // it was.
    FLang->SetLanguageData(data);
    return true;
}

} // namespace tzgm::langedit
