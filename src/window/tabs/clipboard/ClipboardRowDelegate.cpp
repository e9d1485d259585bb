#include "window/tabs/clipboard/ClipboardRowDelegate.h"

#include "window/tabs/ClippedText.h"
#include "window/tabs/clipboard/ClipboardListModel.h"
#include "window/tabs/clipboard/ClipboardRowEditor.h"
#include "window/tabs/clipboard/ClipboardTextFont.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPainter>

namespace {

constexpr int inset = 12;
constexpr int verticalPadding = 8;
constexpr int symbolSize = 15;  // the title-3 style
constexpr int spacing = 12;
constexpr int lineSpacing = 4;

QFont dateFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setPixelSize(10);
  return font;
}

int editorWidthIn(const QRect& rect) {
  const int textLeft = rect.left() + inset + symbolSize + spacing;
  return std::max(rect.right() - inset - textLeft + 1, ClipboardRowEditor::buttonSize + ClipboardRowEditor::gap + 40);
}

QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

}  // namespace

struct ClipboardRowDelegate::RowLayout {
  QRect symbol;
  QRect editor;  // the text and the copy button
  QRect date;
  int height = 0;
};

ClipboardRowDelegate::RowLayout ClipboardRowDelegate::layOut(const QRect& rect, const QModelIndex& index) const {
  RowLayout layout;
  const int left = rect.left() + inset;
  const int top = rect.top() + verticalPadding;
  layout.symbol = QRect(left, top + 2, symbolSize, symbolSize);
  const int textLeft = left + symbolSize + spacing;
  const int editorWidth = editorWidthIn(rect);
  const int textHeight = shown(index, ClipboardRowEditor::textWidth(editorWidth)).height;
  layout.editor = QRect(textLeft, top, editorWidth, std::max(textHeight, ClipboardRowEditor::buttonSize));
  layout.date = QRect(textLeft, top + textHeight + lineSpacing, ClipboardRowEditor::textWidth(editorWidth), QFontMetrics(dateFont()).height());
  layout.height = std::max(layout.date.bottom() + 1, layout.editor.bottom() + 1) + verticalPadding - rect.top();
  return layout;
}

const ClippedLinesCache::Shown& ClipboardRowDelegate::shown(const QModelIndex& index, int labelWidth) const {
  const auto* model = static_cast<const ClipboardListModel*>(index.model());
  ClippedLinesCache::Shown& shown = lines_.shown(model->idAt(index.row()), index.data(ClipboardListModel::textRole).toString(),
                                                 index.data(ClipboardListModel::textCutRole).toBool(), labelWidth);
  if (shown.height < 0) {
    measure_->setText(joined(shown.lines));
    shown.height = measure_->sizeHint().height();
  }
  return shown;
}

ClipboardRowDelegate::ClipboardRowDelegate(SettingsView& view, QListView& list)
    : RowEditorDelegate(&list),
      view_(view),
      list_(list),
      measure_(ClipboardRowEditor::makeTextLabel(nullptr)),
      lines_(clipboardTextFont(), ClipboardListModel::shownLines) {
  auto* model = static_cast<ClipboardListModel*>(list.model());
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, model](const QModelIndex& parent, int first, int last) {
    if (parent.isValid()) return;
    for (int row = first; row <= last; ++row) lines_.forget(model->idAt(row));
  });
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { lines_.clear(); });
}

ClipboardRowDelegate::~ClipboardRowDelegate() = default;

QSize ClipboardRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const QRect row(0, 0, list_.viewport()->width(), 0);
  return QSize(row.width(), layOut(row, index).height);
}

void ClipboardRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const RowLayout layout = layOut(option.rect, index);
  painter->save();
  painter->drawPixmap(layout.symbol.topLeft(), Symbol::tinted(QStringLiteral("text.justify.left"), SystemColors::blue(), symbolSize,
                                                             painter->device()->devicePixelRatioF()));
  painter->setFont(dateFont());
  painter->setPen(SystemColors::secondaryLabel(option.palette.color(QPalette::Text), option.palette.color(QPalette::Base)));
  painter->drawText(layout.date, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(ClipboardListModel::dateRole).toString());
  painter->restore();
}

QWidget* ClipboardRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  return new ClipboardRowEditor(view_, parent);
}

void ClipboardRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const auto* model = static_cast<const ClipboardListModel*>(index.model());
  auto* row = static_cast<ClipboardRowEditor*>(editor);
  row->setRow(model->idAt(index.row()));
  const QRect rect(0, 0, list_.viewport()->width(), 0);
  row->setShownText(joined(shown(index, ClipboardRowEditor::textWidth(editorWidthIn(rect))).lines));
}

void ClipboardRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const RowLayout layout = layOut(option.rect, index);
  editor->setGeometry(layout.editor);
  static_cast<ClipboardRowEditor*>(editor)->setShownText(joined(shown(index, ClipboardRowEditor::textWidth(layout.editor.width())).lines));
}

