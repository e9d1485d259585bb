#include "window/tabs/files/FileDropTab.h"

#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/HistoryHeader.h"
#include "window/tabs/RowEditorList.h"
#include "window/tabs/RowEditors.h"
#include "window/tabs/files/FileTransferDelegate.h"
#include "window/tabs/files/FileTransferListModel.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QListView>
#include <QShowEvent>
#include <QUrl>

#include <filesystem>

FileDropTab::FileDropTab(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      model_(new FileTransferListModel(this)),
      header_(new HistoryHeader(
          QStringLiteral("File Drop"),
          QStringLiteral("Easily move files between this computer and Android. Received files are saved to your Downloads folder."),
          QStringLiteral("Send Files..."), QStringLiteral("square.and.arrow.up"), this)),
      list_(new RowEditorList(this)) {
  list_->setModel(model_);
  list_->setItemDelegate(new FileTransferDelegate(*list_));
  list_->setAccessibleName(QStringLiteral("File transfers"));
  list_->setResizeMode(QListView::Adjust);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  keepRowEditorsOpen(*list_);

  header_->placeAbove(list_, *this);

  connect(header_, &HistoryHeader::clearRequested, this, [this] {
    if (const auto& store = view_.history()) store->clearFileTransfers();
  });
  connect(header_, &HistoryHeader::actionTriggered, this, &FileDropTab::selectFileAndSend);
  const auto clearable = [this] { header_->setClearable(model_->rowCount() > 0); };
  connect(model_, &QAbstractItemModel::rowsInserted, this, clearable);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, clearable);
  connect(model_, &QAbstractItemModel::modelReset, this, clearable);
}

void FileDropTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) followStore();
}

void FileDropTab::followStore() {
  const auto& store = view_.history();
  if (!store || followed_.lock() == store) return;
  followed_ = store;
  model_->follow(*store);
}

void FileDropTab::selectFileAndSend() {
  // A free-standing dialog of its own, not a sheet of the window: the window stays usable meanwhile.
  // It opens in the home folder, not wherever the process happened to be started.
  auto* dialog = new QFileDialog(nullptr, QString(), QDir::homePath());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::NonModal);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  connect(dialog, &QFileDialog::finished, dialog, [dialog](int result) {
    if (result != QDialog::Accepted) return;
    const QList<QUrl> urls = dialog->selectedUrls();
    for (const QUrl& url : urls) {
      if (url.isLocalFile()) {
        WebSocketServer::shared().sendFile(std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString()));
      }
    }
  });
  dialog->show();
}
