#include "window/tabs/messages/ConversationListPane.h"

#include "link/WebSocketServer.h"
#include "window/SettingsView.h"
#include "window/tabs/messages/ConversationListModel.h"
#include "window/tabs/messages/ConversationRowDelegate.h"
#include "window/tabs/messages/SymbolPlaceholder.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <algorithm>

#include <QFrame>
#include <QKeyEvent>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* symbolButton(const QString& symbol, const QString& name, int size, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setAccessibleName(name);
  button->setIcon(QIcon(Symbol::tinted(symbol, SystemColors::secondaryLabel(parent->palette()), size, parent->devicePixelRatioF())));
  button->setIconSize(QSize(size, size));
  button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

ConversationListPane::ConversationListPane(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), model_(new ConversationListModel(view, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildHeader());
  layout->addWidget(buildToField());
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  layout->addWidget(line);

  content_ = new QStackedWidget(this);
  list_ = new QListView(content_);
  list_->setObjectName(QStringLiteral("conversationList"));
  list_->setAccessibleName(QStringLiteral("Conversations"));
  list_->setModel(model_);
  list_->setItemDelegate(new ConversationRowDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setUniformItemSizes(false);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette source = list_->palette();
  source.setColor(QPalette::Base, source.color(QPalette::Window));
  list_->setPalette(source);
  empty_ = new SymbolPlaceholder(QStringLiteral("message.fill"), 32, 0.4, QStringLiteral("No Messages"), 8, 240, content_);
  content_->addWidget(list_);
  content_->addWidget(empty_);
  layout->addWidget(content_, 1);
  // 260 wide, or as wide as the To field needs to show its whole placeholder in a larger font.
  const int placeholder = toField_->fontMetrics().horizontalAdvance(toField_->placeholderText());
  setFixedWidth(std::max(260, placeholder + toFieldChrome()));

  connect(list_, &QListView::clicked, model_, &ConversationListModel::activate);
  list_->installEventFilter(this);
  connect(&view_, &SettingsView::contactQueryChanged, this, &ConversationListPane::update);
  connect(&view_, &SettingsView::phoneSmsLogChanged, this, &ConversationListPane::update);
  update();
}

QWidget* ConversationListPane::buildHeader() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(16, 16, 16, 8);
  auto* title = new QLabel(QStringLiteral("Messages"), header);
  QFont font = textStyleFont(TextStyle::title2);
  font.setBold(true);
  title->setFont(font);
  row->addWidget(title);
  row->addStretch(1);
  refresh_ = symbolButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh"), 16, header);
  refresh_->setObjectName(QStringLiteral("refreshButton"));
  row->addWidget(refresh_);
  connect(refresh_, &QToolButton::clicked, this, [this] { view_.server().requestSmsHistory(); });
  return header;
}

int ConversationListPane::toFieldChrome() const {
  // Outer and inner margins, the symbols and spacings beside the field, and the field's own margins.
  const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  const int symbols = 14 + 14 + 2 * (spacing >= 0 ? spacing : 6);
  return 2 * 12 + 2 * 6 + symbols + 4 * 2 + 8;
}

QWidget* ConversationListPane::buildToField() {
  auto* outer = new QWidget(this);
  auto* outerLayout = new QHBoxLayout(outer);
  outerLayout->setContentsMargins(12, 0, 12, 8);
  auto* box = new QFrame(outer);
  box->setObjectName(QStringLiteral("toBox"));
  box->setStyleSheet(QStringLiteral("QFrame#toBox { background: %1; border-radius: 8px; }")
                         .arg(SystemColors::controlBackground(palette()).name()));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(6, 6, 6, 6);
  auto* glass = new QLabel(box);
  glass->setPixmap(Symbol::tinted(QStringLiteral("magnifyingglass"), SystemColors::secondaryLabel(palette()), 14, devicePixelRatioF()));
  row->addWidget(glass);
  toField_ = new QLineEdit(box);
  toField_->setObjectName(QStringLiteral("toField"));
  toField_->setPlaceholderText(QStringLiteral("To: Search or type number\u2026"));
  toField_->setAccessibleName(QStringLiteral("To: Search or type number\u2026"));
  toField_->setFrame(false);
  toField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
  setPlaceholderColour(toField_, SystemColors::placeholder(palette()));
  row->addWidget(toField_, 1);
  clear_ = symbolButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Clear"), 14, box);
  clear_->setObjectName(QStringLiteral("clearButton"));
  row->addWidget(clear_);
  outerLayout->addWidget(box);
  connect(toField_, &QLineEdit::textEdited, this, [this](const QString& text) { view_.setContactQuery(text.toStdString()); });
  connect(clear_, &QToolButton::clicked, this, [this] { view_.setContactQuery({}); });
  return outer;
}

bool ConversationListPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      // The keyboard's click on the current row.
      model_->activate(list_->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ConversationListPane::showsEmptyState() const { return content_->currentWidget() == empty_; }

void ConversationListPane::update() {
  const QString query = QString::fromStdString(view_.contactQuery());
  if (toField_->text() != query) toField_->setText(query);
  clear_->setVisible(!view_.contactQuery().empty());
  const bool empty = view_.phoneSmsLog().empty() && view_.contactQuery().empty();
  content_->setCurrentWidget(empty ? static_cast<QWidget*>(empty_) : list_);
}
