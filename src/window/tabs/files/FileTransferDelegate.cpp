#include "window/tabs/files/FileTransferDelegate.h"

#include "window/tabs/files/FileTransferListModel.h"
#include "window/tabs/files/RevealFileButton.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int inset = 12;
constexpr int verticalPadding = 6;
constexpr int symbolSize = 20;  // the title-2 style
constexpr int spacing = 12;
constexpr int buttonSize = 26;
constexpr int barWidth = 100;
constexpr int barHeight = 3;  // half of a standard bar
constexpr int nameFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

QFont nameFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setWeight(QFont::Medium);
  return font;
}
QFont monospaced(int pixels) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixels);
  return font;
}

struct RowLayout {
  QRect symbol;
  QRect name;
  QRect status;
  QRect button;
  int height = 0;
};

int textLeftOf(const QRect& rect) { return rect.left() + inset + symbolSize + spacing; }
// The button's place stays reserved, so that a row does not rewrap when its file arrives.
int textWidthOf(const QRect& rect) { return std::max(rect.right() - inset - buttonSize - spacing - textLeftOf(rect), 40); }

RowLayout layOut(const QRect& rect, int nameHeight, bool completed) {
  RowLayout layout;
  const int left = rect.left() + inset;
  const int top = rect.top() + verticalPadding;
  const int textLeft = textLeftOf(rect);
  const int textWidth = textWidthOf(rect);
  layout.name = QRect(textLeft, top, textWidth, nameHeight);
  const int statusHeight = QFontMetrics(monospaced(completed ? 11 : 9)).height();
  layout.status = QRect(textLeft, layout.name.bottom() + 1 + 2, textWidth, statusHeight);
  const int contentBottom = layout.status.bottom() + 1;
  const int contentHeight = contentBottom - top;
  layout.symbol = QRect(left, top + (contentHeight - symbolSize) / 2, symbolSize, symbolSize);
  layout.button = QRect(rect.right() - inset - buttonSize + 1, top + (contentHeight - buttonSize) / 2, buttonSize, buttonSize);
  layout.height = std::max(contentHeight, buttonSize) + 2 * verticalPadding;
  return layout;
}

// A failed row shows its outcome line, as a finished one does, instead of a bar.
bool showsOutcome(const QModelIndex& index) {
  return index.data(FileTransferListModel::completedRole).toBool() || index.data(FileTransferListModel::failedRole).toBool();
}

}  // namespace

FileTransferDelegate::FileTransferDelegate(QListView& list) : RowEditorDelegate(&list), list_(list) {}

// Rows are measured and drawn again as a transfer progresses: the wrapped name is measured once per
// name, width and font, not at every step.
int FileTransferDelegate::nameHeight(const QRect& row, const QModelIndex& index) const {
  const QString name = index.data(FileTransferListModel::fileNameRole).toString();
  const int width = textWidthOf(row);
  const QFont font = nameFont();
  const QString fontKey = font.key();
  if (fontKey != measuredFont_) {
    nameHeights_.clear();
    measuredFont_ = fontKey;
  }
  const QString key = QString::number(width) + QLatin1Char('/') + name;
  if (const auto found = nameHeights_.constFind(key); found != nameHeights_.cend()) return *found;
  // Bounded by the names the list has shown; a long session's names do not pile up.
  if (nameHeights_.size() >= 512) nameHeights_.clear();
  const QFontMetrics metrics(font);
  const int height = std::max(metrics.boundingRect(QRect(0, 0, width, 100000), nameFlags, name).height(), metrics.height());
  nameHeights_.insert(key, height);
  return height;
}

QSize FileTransferDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const QRect row(0, 0, list_.viewport()->width(), 0);
  return QSize(row.width(), layOut(row, nameHeight(row, index), showsOutcome(index)).height);
}

void FileTransferDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const RowLayout layout = layOut(option.rect, nameHeight(option.rect, index), showsOutcome(index));
  const QColor text = option.palette.color(QPalette::Text);
  QColor background = option.palette.color(QPalette::Base);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (option.state & QStyle::State_Selected) {
    const QColor tint = SystemColors::withOpacity(SystemColors::accent(option.palette), 0.10);
    painter->fillRect(option.rect, tint);
    background = ReadableColour::blended(tint, background);
  }
  const QColor secondary = SystemColors::secondaryLabel(text, background);
  const bool outgoing = index.data(FileTransferListModel::outgoingRole).toBool();
  const QPixmap symbol = Symbol::tinted(outgoing ? QStringLiteral("paperplane.fill") : QStringLiteral("arrow.down.circle.fill"),
                                        outgoing ? SystemColors::blue() : SystemColors::green(), symbolSize, painter->device()->devicePixelRatioF());
  painter->drawPixmap(layout.symbol.topLeft(), symbol);

  painter->setFont(nameFont());
  painter->setPen(text);
  painter->drawText(layout.name, nameFlags, index.data(FileTransferListModel::fileNameRole).toString());

  if (showsOutcome(index)) {
    painter->setFont(monospaced(11));
    painter->setPen(index.data(FileTransferListModel::failedRole).toBool() ? SystemColors::red() : secondary);
    painter->drawText(layout.status, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(FileTransferListModel::finishedRole).toString());
  } else {
    const QRectF track(layout.status.left(), layout.status.center().y() - barHeight / 2.0, barWidth, barHeight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
    painter->fillPath(trackPath, SystemColors::withOpacity(text, 0.12));
    const double fraction = index.data(FileTransferListModel::barFractionRole).toDouble();
    if (fraction > 0) {
      QPainterPath fill;
      fill.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, track.height()), barHeight / 2.0, barHeight / 2.0);
      painter->fillPath(fill, SystemColors::accent(option.palette));
    }
    painter->setFont(monospaced(9));
    painter->setPen(secondary);
    const QRect percent = layout.status.adjusted(barWidth + 8, 0, 0, 0);
    painter->drawText(percent, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(FileTransferListModel::percentRole).toString());
  }
  painter->restore();
}

// The view shows every row editor it places, so the button sits in a cell that may stay empty.
QWidget* FileTransferDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* cell = new QWidget(parent);
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new RevealFileButton(cell));
  return cell;
}

void FileTransferDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const auto* model = static_cast<const FileTransferListModel*>(index.model());
  auto* button = editor->findChild<RevealFileButton*>();
  button->setFile(model->fileAt(index.row()));
  button->setAccessibleDescription(index.data(FileTransferListModel::fileNameRole).toString());
}

void FileTransferDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  editor->setGeometry(layOut(option.rect, nameHeight(option.rect, index), showsOutcome(index)).button);
}

