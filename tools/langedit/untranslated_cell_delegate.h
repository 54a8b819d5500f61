#pragma once
// The translation column of a language grid. A cell without a translation stays empty, so that
// saving writes no line for it and the text stays listed as missing; it shows its source text
// greyed in its place, and the cell's editor offers the source text as its placeholder, so the
// translator sees what to translate without the source being taken for a translation.
#include <QStyledItemDelegate>

namespace tzgm::langedit {

class UntranslatedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // sourceColumn: the column holding each row's source text.
    explicit UntranslatedCellDelegate(int sourceColumn, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // True when index shows its source text as a placeholder.
    bool ShowsPlaceholder(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QString SourceText(const QModelIndex& index) const;

    int FSourceColumn;
};

} // namespace tzgm::langedit
