/*
 * Draws and edits grid cells so that an empty one borrows the text of its row's source column.
 * Painting and editing both only read that text through the index, so the model's value stays
 * empty.
 */
#include "untranslated_cell_delegate.h"

#include <QLineEdit>
#include <QPalette>

namespace tzgm::langedit {

UntranslatedCellDelegate::UntranslatedCellDelegate(int sourceColumn, QObject* parent)
    : QStyledItemDelegate(parent), FSourceColumn(sourceColumn) {}

QString UntranslatedCellDelegate::SourceText(const QModelIndex& index) const {
    // A missing sibling gives an invalid index, whose data converts to an empty string.
    return index.siblingAtColumn(FSourceColumn).data(Qt::DisplayRole).toString();
}

bool UntranslatedCellDelegate::ShowsPlaceholder(const QModelIndex& index) const {
    // With source column 0, the row "Save", "" qualifies in column 1; "Save", "Speichern" does
    // not.
    return index.isValid() && index.column() != FSourceColumn &&
           index.data(Qt::DisplayRole).toString().isEmpty() && !SourceText(index).isEmpty();
}

void UntranslatedCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                               const QModelIndex& index) const {
    // Must run first: it fills option from the model and would overwrite the changes below.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!ShowsPlaceholder(index)) {
        return;
    }
    option->text = SourceText(index);
    option->font.setItalic(true);
    const QColor placeholder = option->palette.color(QPalette::PlaceholderText);
    option->palette.setColor(QPalette::Text, placeholder);
    // On the selection's accent the grey would drown; the selected text's colour, softened,
    // keeps the placeholder readable and still apart from a translation.
    QColor selected = option->palette.color(QPalette::HighlightedText);
    selected.setAlphaF(0.7f);
    option->palette.setColor(QPalette::HighlightedText, selected);
}

QWidget* UntranslatedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Set even on translated cells, since a line edit shows it only while empty.
        line->setPlaceholderText(SourceText(index));
    }
    return editor;
}

} // namespace tzgm::langedit
