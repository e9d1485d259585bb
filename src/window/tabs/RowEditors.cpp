#include "window/tabs/RowEditors.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <vector>

namespace {

// Opens the editors of the rows on screen and closes those of rows scrolled away, after every batch of
// model changes, scroll and resize. A row whose editor holds the keyboard focus keeps it.
class OnScreenRowEditors final : public QObject {
 public:
  explicit OnScreenRowEditors(QListView& list) : QObject(&list), list_(list) {
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, [this] { update(); });
    QAbstractItemModel* model = list.model();
    // The view has heard of each change before these run: it lays the rows out again on asking.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
      if (!parent.isValid()) update();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
      if (!parent.isValid()) update();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { update(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateLater(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { updateLater(); });
    connect(list.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    connect(list.verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateLater(); });
    list.viewport()->installEventFilter(this);
    update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_.viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) updateLater();
    return QObject::eventFilter(watched, event);
  }

 private:
  void updateLater() {
    if (!later_.isActive()) later_.start();
  }

  void update() {
    if (updating_) {
      updateLater();
      return;
    }
    updating_ = true;
    later_.stop();
    QAbstractItemModel* model = list_.model();
    const QRect screen = list_.viewport()->rect();
    QWidget* focused = QApplication::focusWidget();
    bool changed = false;
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      QWidget* editor = list_.indexWidget(index);
      const bool shown = screen.intersects(list_.visualRect(index));
      if (shown && editor == nullptr) {
        list_.openPersistentEditor(index);
        changed = true;
      } else if (!shown && editor != nullptr && (focused == nullptr || !editor->isAncestorOf(focused))) {
        list_.closePersistentEditor(index);
        changed = true;
      }
    }
    if (changed || model->rowCount() != rowsBefore_) {
      rowsBefore_ = model->rowCount();
      orderFocus();
      announceReorder();
    }
    updating_ = false;
  }

  // The keyboard goes from the list through the rows' controls top to bottom, whatever order the rows
  // arrived in.
  void orderFocus() {
    QWidget* previous = &list_;
    for (int row = 0; row < list_.model()->rowCount(); ++row) {
      QWidget* editor = list_.indexWidget(list_.model()->index(row, 0));
      if (editor == nullptr) continue;
      // A row editor is a group of controls, each of which takes its place in the chain.
      const auto controls = editor->findChildren<QWidget*>();
      for (QWidget* control : controls) {
        if ((control->focusPolicy() & Qt::TabFocus) == 0) continue;
        QWidget::setTabOrder(previous, control);
        previous = control;
      }
    }
  }

  // A screen reader learns that the list's items changed.
  void announceReorder() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&list_, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }

  QListView& list_;
  QTimer later_;
  bool updating_ = false;
  int rowsBefore_ = -1;
};

}  // namespace

void keepRowEditorsOpen(QListView& list) { new OnScreenRowEditors(list); }
