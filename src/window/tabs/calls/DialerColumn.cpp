#include "window/tabs/calls/DialerColumn.h"
#include "platform/linux/PhoneText.h"

#include "window/SettingsView.h"
#include "window/tabs/calls/CallButton.h"
#include "window/tabs/calls/DeleteButton.h"
#include "window/tabs/calls/DialKey.h"
#include "window/tabs/calls/DialerKeyHandler.h"
#include "window/tabs/calls/DialpadText.h"
#include "window/tabs/calls/SimChoice.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DialerColumn::DialerColumn(SettingsView& view, std::function<void()> startCall, QWidget* parent)
    : QWidget(parent), view_(view) {
  setFixedWidth(fixedWidth);
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  // A Tab stop of its own, so that typing reaches the key handler without a click first; named for a
  // screen reader, and drawn without a focus ring.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Dial pad"));

  // The gaps give way before anything else in a window lower than the pad, so that the call row stays
  // in view; only a window lower still makes the pad scroll.
  auto gap = [](int height) { return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred); };
  auto* column = new QVBoxLayout(this);
  // A little room below the call button, so that it never touches the window's edge.
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(0);
  column->addItem(gap(20));

  number_ = new QLabel(this);
  number_->setTextFormat(Qt::PlainText);
  number_->setFixedHeight(60);
  // A long number may not widen the column (see showNumber).
  number_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  column->addWidget(number_);
  column->addItem(gap(20));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(0);
  for (std::size_t entry = 0; entry < SettingsView::dialButtons.size(); ++entry) {
    const auto& [digit, letters] = SettingsView::dialButtons[entry];
    auto* key = new DialKey(QString::fromUtf8(digit), QString::fromUtf8(letters), this);
    const int row = static_cast<int>(entry / 3);
    // Rows of keys at even grid rows, the gaps between them at odd ones.
    grid->addWidget(key, 2 * row, static_cast<int>(entry % 3));
    if (row > 0 && entry % 3 == 0) grid->addItem(gap(15), 2 * row - 1, 0);
    connect(key, &DialKey::clicked, this, [this, digit = std::string(digit)] {
      view_.setDialpadNumber(view_.dialpadNumber() + digit);
    });
    keys_.push_back(key);
  }
  column->addLayout(grid);
  column->setAlignment(grid, Qt::AlignHCenter);
  // The column's spacing and the call row's own top padding.
  column->addItem(gap(20 + 10));

  auto* callRow = new QHBoxLayout;
  callRow->setContentsMargins(0, 0, 0, 0);
  callRow->setSpacing(25);
  sims_ = new SimChoice(view_, this);
  call_ = new CallButton(this);
  delete_ = new DeleteButton(this);
  callRow->addWidget(sims_, 0, Qt::AlignVCenter);
  callRow->addWidget(call_, 0, Qt::AlignVCenter);
  callRow->addWidget(delete_, 0, Qt::AlignVCenter);
  column->addLayout(callRow);
  column->setAlignment(callRow, Qt::AlignHCenter);
  column->addStretch(1);

  connect(call_, &CallButton::clicked, this, [startCall] { startCall(); });
  connect(delete_, &DeleteButton::clicked, this, &DialerColumn::deleteLast);
  connect(&view_, &SettingsView::dialpadNumberChanged, this, &DialerColumn::showNumber);

  keyHandler_ = new DialerKeyHandler(
      {[this] { return view_.dialpadNumber(); }, [this](std::string number) { view_.setDialpadNumber(std::move(number)); }},
      false, std::move(startCall), this);
  keyHandler_->attach(*this);
  showNumber();
}

void DialerColumn::showNumber() {
  const QString number = phoneText(view_.dialpadNumber());
  // An empty number shows a space, so that the line keeps its height.
  number_->setText(number.isEmpty() ? QStringLiteral(" ") : number);
  // 38 points, light; a number wider than the column shrinks to stay whole, down to 20 points, and
  // beyond that is clipped at its start, so that the digits last typed show.
  QFont font = QApplication::font();
  font.setWeight(QFont::Light);
  const int room = fixedWidth - 16;
  int pixels = 38;
  for (; pixels > 20; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(number) <= room) break;
  }
  font.setPixelSize(pixels);
  number_->setFont(font);
  const bool overflows = QFontMetrics(font).horizontalAdvance(number) > fixedWidth;
  number_->setAlignment((overflows ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
  call_->setEnabled(!number.isEmpty());
  // The invisible delete button gives the focus back to the pad rather than holding it out of sight.
  if (number.isEmpty() && delete_->hasFocus()) setFocus(Qt::OtherFocusReason);
  delete_->setTransparent(number.isEmpty());
}

void DialerColumn::deleteLast() {
  const std::string& number = view_.dialpadNumber();
  if (!number.empty()) view_.setDialpadNumber(dialpad::withoutLastCharacter(number));
}
