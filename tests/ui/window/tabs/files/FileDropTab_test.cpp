#include "ui/window/tabs/DeviceTabFixture.h"

#include "link/files/Base64.h"
#include "platform/linux/QLocaleFormats.h"
#include "window/tabs/HistoryHeader.h"
#include "window/tabs/files/FileDropTab.h"
#include "window/tabs/files/FileTransferListModel.h"
#include "window/tabs/files/RevealFileButton.h"
#include "window/tabs/files/TransferProgress.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <fstream>
#include <limits>

namespace {

std::string startMessage(const std::string& name, std::size_t size) {
  return boost::json::serialize(boost::json::object{{"action", "file_transfer_start"}, {"fileName", name}, {"fileSize", size}});
}

std::string chunkMessage(const std::string& name, const std::string& bytes, bool isLast) {
  return boost::json::serialize(
      boost::json::object{{"action", "file_chunk"}, {"fileName", name}, {"fileData", base64::encode(bytes)}, {"isLast", isLast}});
}

FileTransferRecord record(std::string name, bool outgoing, double progress, bool completed, std::int64_t size = 1'500'000) {
  FileTransferRecord result;
  result.id = makeUuid();
  result.fileName = std::move(name);
  result.fileSize = size;
  result.date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  result.isOutgoing = outgoing;
  result.progress = progress;
  result.isCompleted = completed;
  if (outgoing || completed) result.url = "/tmp/" + result.fileName;
  return result;
}

FileTransferRecord failed(FileTransferRecord transfer) {
  transfer.failed = true;
  return transfer;
}

TEST(TransferProgress, PercentIsTruncatedAndNeverFailsWhileTheBarStaysInRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double progress;
    const char* percent;
    double bar;
  };
  const Case cases[] = {
      {0, "0%", 0},           {0.5, "50%", 0.5},  {0.999, "99%", 0.999}, {1, "100%", 1},
      {1.2, "120%", 1},       {-0.001, "0%", 0},  {-0.5, "-50%", 0},     {std::nan(""), "0%", 0},
      {inf, "0%", 1},         {-inf, "0%", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transferProgress::percentText(c.progress), QString::fromUtf8(c.percent)) << c.progress;
    EXPECT_EQ(transferProgress::barFraction(c.progress), c.bar) << c.progress;
  }
  // Far beyond any integer type: still the whole number, no overflow.
  EXPECT_EQ(transferProgress::percentText(1e20), QStringLiteral("1") + QString(22, QLatin1Char('0')) + QStringLiteral("%"));
}

class FileDropTabTest : public DeviceTabFixture {
 protected:
  FileDropTabTest() : DeviceTabFixture(SettingsView::fileDrop) {}

  void SetUp() override {
    DeviceTabFixture::SetUp();
    tab = qobject_cast<FileDropTab*>(view->tabWidget(SettingsView::fileDrop));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
  }

  QAbstractItemModel* model() const { return tab->list()->model(); }
  int rows() const { return model()->rowCount(); }
  QVariant role(int row, int role) const { return model()->index(row, 0).data(role); }
  RevealFileButton* revealButton(int row) const {
    QWidget* cell = tab->list()->indexWidget(model()->index(row, 0));
    return cell != nullptr ? cell->findChild<RevealFileButton*>() : nullptr;
  }
  bool revealShown(int row) const { return revealButton(row) != nullptr && revealButton(row)->isVisible(); }

  void phoneSends(const std::vector<std::string>& messages) {
    for (const auto& message : messages) phoneSays(message);
  }

  static QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  std::filesystem::path fileWith(const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  FileDropTab* tab = nullptr;
};

TEST_F(FileDropTabTest, EmptyListShowsTheHeaderWithoutClearHistory) {
  HistoryHeader* header = tab->header();
  EXPECT_TRUE(header->isVisible());
  EXPECT_FALSE(header->clearButton()->isVisible());
  EXPECT_EQ(header->actionButton()->text(), QStringLiteral("Send Files..."));
  EXPECT_TRUE(tab->list()->isVisible());
  EXPECT_EQ(rows(), 0);
  const auto labels = header->findChildren<QLabel*>();
  std::vector<QString> texts;
  for (auto* label : labels) texts.push_back(label->text());
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("File Drop"),
                                         QStringLiteral("Easily move files between this computer and Android. Received files are saved to "
                                                        "your Downloads folder.")}));
}

TEST_F(FileDropTabTest, IncomingFileRowRunsThroughItsStatesInPlace) {
  phoneSends({startMessage("notes.txt", 12)});
  ASSERT_TRUE(settle([&] { return rows() == 1; }));
  EXPECT_EQ(role(0, FileTransferListModel::percentRole).toString(), QStringLiteral("0%"));
  EXPECT_FALSE(revealShown(0));
  EXPECT_EQ(accessibleRows(tab->list()), std::vector<std::string>{"notes.txt, 0%"});

  // Progress changes the row, never the whole list: the selection and the row's widgets stay.
  tab->list()->setCurrentIndex(model()->index(0, 0));
  QWidget* cell = tab->list()->indexWidget(model()->index(0, 0));
  QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(model(), &QAbstractItemModel::dataChanged);
  phoneSends({chunkMessage("notes.txt", "Hello ", false)});
  ASSERT_TRUE(settle([&] { return role(0, FileTransferListModel::percentRole).toString() == QStringLiteral("50%"); }));
  EXPECT_EQ(accessibleRows(tab->list()), std::vector<std::string>{"notes.txt, 50%"});
  phoneSends({chunkMessage("notes.txt", "World!", true)});
  ASSERT_TRUE(settle([&] { return role(0, FileTransferListModel::completedRole).toBool(); }));
  EXPECT_EQ(resets.count(), 0);
  EXPECT_GE(changes.count(), 2);
  EXPECT_EQ(tab->list()->indexWidget(model()->index(0, 0)), cell);
  EXPECT_TRUE(tab->list()->selectionModel()->isSelected(model()->index(0, 0)));

  EXPECT_EQ(role(0, FileTransferListModel::finishedRole).toString(), QStringLiteral("Received \u2022 12 B \u2022 22:13"));
  ASSERT_TRUE(revealShown(0));
  EXPECT_EQ(revealButton(0)->toolTip(), QStringLiteral("Show in Folder"));
  EXPECT_EQ(revealButton(0)->accessibleName(), QStringLiteral("Show in Folder"));
  QTest::mouseClick(revealButton(0), Qt::LeftButton);
  EXPECT_EQ(workspace.revealed, std::vector<std::filesystem::path>{downloads / "notes.txt"});
}

TEST_F(FileDropTabTest, SendFilesOpensAFreeStandingDialogAndSendsEachChosenFileInOrder) {
  const auto first = fileWith("one.txt", "first");
  const auto second = fileWith("two.txt", "second!");

  QTest::mouseClick(tab->header()->actionButton(), Qt::LeftButton);
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(settle([&] { return (dialog = openDialog()) != nullptr; }));
  EXPECT_EQ(dialog->parentWidget(), nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);  // several files, never a folder
  // The window stays usable while the dialog is open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // It starts in the home folder, wherever the process was started.
  ASSERT_NE(QDir::current().canonicalPath(), QDir::home().canonicalPath());
  EXPECT_EQ(dialog->directory().canonicalPath(), QDir::home().canonicalPath());

  dialog->setDirectory(QString::fromStdString(folder.string()));
  dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"one.txt\" \"two.txt\""));
  QMetaObject::invokeMethod(dialog, "accept");  // what its Open button does

  for (const auto& [name, bytes] : {std::pair{"one.txt", "first"}, std::pair{"two.txt", "second!"}}) {
    const auto start = phoneReceives();
    EXPECT_EQ(start.at("action").as_string(), "file_transfer_start");
    EXPECT_EQ(start.at("fileName").as_string(), name);
    const auto chunk = phoneReceives();
    EXPECT_EQ(chunk.at("fileData").as_string(), base64::encode(bytes));
  }
  ASSERT_TRUE(settle([&] { return rows() == 2 && role(0, FileTransferListModel::completedRole).toBool() &&
                                  role(1, FileTransferListModel::completedRole).toBool(); }));
  // The last chosen file is the newest row; sent rows can reveal their file.
  EXPECT_EQ(accessibleRows(tab->list()),
            (std::vector<std::string>{"two.txt, Sent \u2022 7 B \u2022 22:13", "one.txt, Sent \u2022 5 B \u2022 22:13"}));
  EXPECT_TRUE(revealShown(0));
  QTest::mouseClick(revealButton(1), Qt::LeftButton);
  EXPECT_EQ(workspace.revealed, std::vector<std::filesystem::path>{first});
  EXPECT_TRUE(tab->header()->clearButton()->isVisible());
  EXPECT_TRUE(settle([&] { return openDialog() == nullptr; }));
  (void)second;
}

TEST_F(FileDropTabTest, CancellingTheDialogSendsNothing) {
  QTest::mouseClick(tab->header()->actionButton(), Qt::LeftButton);
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(settle([&] { return (dialog = openDialog()) != nullptr; }));
  dialog->reject();
  settle();
  EXPECT_FALSE(phone.receive(std::chrono::milliseconds(200)).has_value());
  EXPECT_EQ(rows(), 0);
}

TEST_F(FileDropTabTest, ClearHistoryWhileAFileArrivesKeepsItsRowAway) {
  phoneSends({startMessage("movie.mp4", 12), chunkMessage("movie.mp4", "Hello ", false)});
  ASSERT_TRUE(settle([&] { return rows() == 1 && role(0, FileTransferListModel::percentRole).toString() == QStringLiteral("50%"); }));
  ASSERT_TRUE(tab->header()->clearButton()->isVisible());
  QTest::mouseClick(tab->header()->clearButton(), Qt::LeftButton);
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(tab->header()->clearButton()->isVisible());

  phoneSends({chunkMessage("movie.mp4", "World!", true)});
  ASSERT_TRUE(settle([&] { return std::filesystem::exists(downloads / "movie.mp4"); }));
  settle();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(store->fileTransfers.get().empty());
}

TEST_F(FileDropTabTest, RowsForEachStateOfARecordAndLongNamesWrap) {
  const std::string longName = "A holiday video with a name much too long for one line of the list, " + std::string(60, 'x') + ".mp4";
  // Oldest first into the store, so that the rows come out in the table's order.
  const FileTransferRecord records[] = {
      record("sending.pdf", true, 0.25, false),
      record("arriving.jpg", false, 0.999, false),
      record("odd progress.bin", false, std::nan(""), false),
      record("sent.zip", true, 1, true, 2'000'000),
      record("empty.txt", true, 1, true, 0),  // an empty file's record, as the link marks it once sent
      record("received <b>bold</b>.txt", false, 1, true, 999),
      record(longName, false, 1, true),
      failed(record("no phone.txt", true, 0, false, 6)),
      failed(record("cut off.mp4", false, 0.4, false)),
  };
  for (auto it = std::rbegin(records); it != std::rend(records); ++it) store->addFileTransfer(*it);
  ASSERT_TRUE(settle([&] { return rows() == static_cast<int>(std::size(records)); }));
  EXPECT_EQ(accessibleRows(tab->list()), (std::vector<std::string>{
                                             "sending.pdf, 25%",
                                             "arriving.jpg, 99%",
                                             "odd progress.bin, 0%",
                                             "sent.zip, Sent \u2022 2000000 B \u2022 22:13",
                                             "empty.txt, Sent \u2022 0 B \u2022 22:13",
                                             "received <b>bold</b>.txt, Received \u2022 999 B \u2022 22:13",
                                             longName + ", Received \u2022 1500000 B \u2022 22:13",
                                             "no phone.txt, Failed \u2022 6 B \u2022 22:13",
                                             "cut off.mp4, Failed \u2022 1500000 B \u2022 22:13",
                                         }));
  // Outgoing rows reveal their file from the start, incoming ones once complete.
  EXPECT_TRUE(revealShown(0));
  EXPECT_FALSE(revealShown(1));
  EXPECT_FALSE(revealShown(2));
  EXPECT_TRUE(revealShown(5));
  EXPECT_FALSE(revealShown(8)) << "a failed incoming file has nothing to reveal";
  // A failed row shows its outcome line where a running one has its bar: as tall as a finished row.
  EXPECT_EQ(tab->list()->visualRect(model()->index(7, 0)).height(), tab->list()->visualRect(model()->index(3, 0)).height());

  // The long name takes more lines than a short one rather than being cut.
  const int shortHeight = tab->list()->visualRect(model()->index(3, 0)).height();
  const int longHeight = tab->list()->visualRect(model()->index(6, 0)).height();
  EXPECT_GT(longHeight, shortHeight + 10);

  // With the desktop's own formats the size is decimal and the time the locale's short one.
  platform::QLocaleFormats localeFormats;
  platform::services().formats = &localeFormats;
  const QString time = QString::fromStdString(localeFormats.shortTime(1'700'000'000));
  EXPECT_EQ(role(3, FileTransferListModel::finishedRole).toString(), QStringLiteral("Sent \u2022 2 MB \u2022 ") + time);
  EXPECT_EQ(role(6, FileTransferListModel::finishedRole).toString(),
            QStringLiteral("Received \u2022 ") + QLocale().toString(1.5, 'f', 1) + QStringLiteral(" MB \u2022 ") + time);
  tab->list()->viewport()->update();
  saveScreenshot(QStringLiteral("file-drop-tab.png"));
  platform::services().formats = &fakes.formats;
}

}  // namespace
