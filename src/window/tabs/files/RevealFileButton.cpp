#include "window/tabs/files/RevealFileButton.h"

#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"

#include <QEvent>

namespace {
constexpr int symbolSize = 16;
}

RevealFileButton::RevealFileButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setToolTip(QStringLiteral("Show in Folder"));
  setAccessibleName(QStringLiteral("Show in Folder"));
  setCursor(Qt::PointingHandCursor);
  setIconSize(QSize(symbolSize, symbolSize));
  setVisible(false);
  drawSymbol();
  connect(this, &QToolButton::clicked, this, [this] {
    // The file may be gone by now: the file manager shows what it can, and nothing here looks.
    if (auto* workspace = platform::services().workspace; workspace != nullptr && file_) workspace->revealFile(*file_);
  });
}

void RevealFileButton::setFile(const std::optional<std::filesystem::path>& file) {
  file_ = file;
  setVisible(file_.has_value());
}

void RevealFileButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) drawSymbol();
}

void RevealFileButton::drawSymbol() {
  setIcon(QIcon(Symbol::tinted(QStringLiteral("folder"), SystemColors::secondaryLabel(palette()), symbolSize, devicePixelRatioF())));
}
