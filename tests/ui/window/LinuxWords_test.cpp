#include "ui/window/tabs/settings/TabFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

#include <chrono>

namespace {

// Words and key glyphs of another desktop that must reach nobody here.
const QRegularExpression foreignWords(QStringLiteral("\\bMac\\b|macOS|Finder|AppleScript|System Settings|[⌘⌥⌃⌫⇧]"));

class LinuxWords : public TabFixture {
 protected:
  // Every text a screen reader can ask for, of every node below `node`, hidden ones too: a card shown
  // later (the input warning, a row's buttons) must say the same.
  static void collect(QAccessibleInterface* node, QStringList& texts, int depth = 0) {
    if (node == nullptr || depth > 60) return;
    for (const auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
      const QString text = node->text(kind);
      if (!text.isEmpty()) texts << text;
    }
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), texts, depth + 1);
  }

  // The widgets' own texts as well: tooltips, accessible names and descriptions, labels, buttons.
  static void collectWidgetTexts(QWidget& root, QStringList& texts) {
    for (QWidget* widget : root.findChildren<QWidget*>()) {
      texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription()
            << widget->whatsThis();
      if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    }
  }
};

TEST_F(LinuxWords, NoTabSpeaksOfAnotherDesktop) {
  accessibility.trusted = false;  // so that the Remote tab's warning card is shown
  const auto now = std::chrono::system_clock::now();
  store->addFileTransfer({makeUuid(), "photo.jpg", std::filesystem::path("/tmp/photo.jpg"), 2'000, now, false, 1, true});
  store->addClipboard("copied text");
  openView(SettingsView::settings, QSize(900, 600));
  view->setNotifAuthStatus(platform::AuthorizationStatus::denied);

  QStringList seen;
  for (int tab = 0; tab < SettingsView::tabCount; ++tab) {
    view->setSelectedTab(tab);
    ASSERT_TRUE(settleUntil());
    QStringList texts;
    collect(QAccessible::queryAccessibleInterface(view.get()), texts);
    collectWidgetTexts(*view, texts);
    for (const QString& text : texts) {
      EXPECT_FALSE(foreignWords.match(text).hasMatch())
          << SettingsView::tabTitle(SettingsView::tabFor(tab)) << ": \"" << text.toStdString() << "\"";
    }
    seen << texts;
  }
  // The walk reached the places where those words were.
  for (const char* linuxWords : {"Show in Folder", "Copy to Clipboard", "Send Current Clipboard", "Open Settings",
                                 "Blocked - Open Settings", "Home Screen (Ctrl+Return)", "Ctrl+Esc"}) {
    EXPECT_TRUE(seen.contains(QString::fromUtf8(linuxWords))) << linuxWords;
  }
}

}  // namespace
