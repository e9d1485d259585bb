#pragma once

#include <QWidget>

class ConversationListModel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class SettingsView;
class SymbolPlaceholder;

// The Messages tab's left pane: the title with the refresh button, the To field that searches or
// takes a number, and the conversation list or its "No Messages" state. Return, Enter and Space
// open the list's current row as a click does. Main thread.
class ConversationListPane : public QWidget {
  Q_OBJECT

 public:
  explicit ConversationListPane(SettingsView& view, QWidget* parent = nullptr);

  QListView* list() const { return list_; }
  ConversationListModel* model() const { return model_; }
  QLineEdit* toField() const { return toField_; }
  QToolButton* clearButton() const { return clear_; }
  QToolButton* refreshButton() const { return refresh_; }
  bool showsEmptyState() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildHeader();
  int toFieldChrome() const;
  QWidget* buildToField();
  void update();

  SettingsView& view_;
  ConversationListModel* model_;
  QLineEdit* toField_ = nullptr;
  QToolButton* clear_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QStackedWidget* content_ = nullptr;
  QListView* list_ = nullptr;
  SymbolPlaceholder* empty_ = nullptr;
};
