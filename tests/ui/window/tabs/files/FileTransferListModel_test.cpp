#include "state/HistoryStore.h"
#include "support/qt/QtWait.h"
#include "window/tabs/files/FileTransferListModel.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

FileTransferRecord incoming(const std::string& name) {
  FileTransferRecord record;
  record.id = makeUuid();
  record.fileName = name;
  record.fileSize = 1000;
  return record;
}

// What the model tells its views, in the order they hear it.
class FileTransferListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.follow(store);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, [this](const QModelIndex& from, const QModelIndex& to) {
      told.push_back("changed " + std::to_string(from.row()) + "-" + std::to_string(to.row()) + " " +
                        model.index(from.row()).data(FileTransferListModel::percentRole).toString().toStdString());
    });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, [this](const QModelIndex&, int first, int last) {
      told.push_back("inserted " + std::to_string(first) + "-" + std::to_string(last));
    });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] { told.push_back("reset"); });
  }

  // Lets every waiting frame pass: Qt fires due timers in the order of their deadlines, so once a timer
  // due after the longest frame has fired, every frame timer started before it has fired too, however
  // late a busy machine lets the test run.
  static void framesPass() {
    bool passed = false;
    QTimer::singleShot(100ms, Qt::PreciseTimer, [&] { passed = true; });
    ASSERT_TRUE(processEventsUntil([&] { return passed; }));
  }

  QString percent(int row) const { return model.index(row).data(FileTransferListModel::percentRole).toString(); }

  HistoryStore store;
  FileTransferListModel model;
  std::vector<std::string> told;
};

TEST_F(FileTransferListModelTest, ProgressStepsReachTheViewsOnceAFrameWhileTheDataIsCurrentAtOnce) {
  const FileTransferRecord a = incoming("a.bin");
  store.addFileTransfer(a);
  told.clear();
  for (int step = 1; step <= 200; ++step) store.updateFileTransfer(a.id, step / 1000.0, false, std::nullopt);
  EXPECT_EQ(percent(0), QStringLiteral("20%"));
  EXPECT_TRUE(told.empty());
  framesPass();
  EXPECT_EQ(told, std::vector<std::string>{"changed 0-0 20%"});

  // Two transfers at once: each row is told once, with its latest value.
  const FileTransferRecord b = incoming("b.bin");
  store.addFileTransfer(b);
  told.clear();
  for (int step = 1; step <= 50; ++step) {
    store.updateFileTransfer(a.id, 0.25 + step / 100.0, false, std::nullopt);
    store.updateFileTransfer(b.id, step / 100.0, false, std::nullopt);
  }
  framesPass();
  EXPECT_EQ(told, (std::vector<std::string>{"changed 1-1 75%", "changed 0-0 50%"}));
}

TEST_F(FileTransferListModelTest, CompletionAndNewRowsAreToldAtOnceAfterTheProgressStillWaiting) {
  const FileTransferRecord a = incoming("a.bin");
  store.addFileTransfer(a);
  told.clear();

  // A new row moves the waiting one down: the views learn of its change at the row where they see it.
  store.updateFileTransfer(a.id, 0.3, false, std::nullopt);
  const FileTransferRecord b = incoming("b.bin");
  store.addFileTransfer(b);
  EXPECT_EQ(told, (std::vector<std::string>{"changed 0-0 30%", "inserted 0-0"}));

  told.clear();
  store.updateFileTransfer(a.id, 0.6, false, std::nullopt);
  store.updateFileTransfer(a.id, 1.0, true, std::filesystem::path("/tmp/a.bin"));
  EXPECT_EQ(told, (std::vector<std::string>{"changed 1-1 100%", "changed 1-1 100%"}));
  EXPECT_TRUE(model.index(1).data(FileTransferListModel::completedRole).toBool());
  framesPass();
  EXPECT_EQ(told.size(), 2u);

  // Emptying the list while a step waits: nothing is told of rows that are gone.
  store.updateFileTransfer(b.id, 0.5, false, std::nullopt);
  store.clearFileTransfers();
  framesPass();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(told.size(), 3u);  // the waiting step, told before the rows went
  EXPECT_EQ(told.back(), "changed 0-0 50%");
}

}  // namespace
