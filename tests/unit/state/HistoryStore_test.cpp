#include "state/HistoryStore.h"

#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

NotifPayload payload(const std::string& title) {
  NotifPayload p;
  p.id = makeUuid();
  p.app = "Chat";
  p.title = title;
  return p;
}

FileTransferRecord transfer(const std::string& name) {
  return FileTransferRecord{makeUuid(), name, std::nullopt, 10, {}, false, 0, false};
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  FakeServices services;
  HistoryStore store;
};

TEST_F(HistoryStoreTest, CappedListsKeepTheNewestHundredEachOnItsOwn) {
  for (int i = 0; i < 101; ++i) store.add(payload("n" + std::to_string(i)));
  for (int i = 0; i < 100; ++i) store.addClipboard("c" + std::to_string(i));

  ASSERT_EQ(store.items.get().size(), 100u);
  EXPECT_EQ(store.items.get().front().title, "n100");
  EXPECT_EQ(store.items.get().back().title, "n1");
  EXPECT_EQ(store.clipboardHistory.get().size(), 100u);
  EXPECT_EQ(store.clipboardHistory.get().front().text(), "c99");
  EXPECT_TRUE(store.fileTransfers.get().empty());
}

TEST_F(HistoryStoreTest, TheTextOfEachListIsCappedDroppingTheOldestFirst) {
  constexpr std::size_t mib = 1024 * 1024;
  const std::string third(HistoryStore::maxTextBytes / 3 + 1, 'x');
  for (const char* name : {"a", "b", "c"}) {
    store.addClipboard(name + third);
    auto p = payload(name);
    p.body = third;
    store.add(p);
  }
  // Three thirds and a bit do not fit: the oldest went, from each list on its own.
  ASSERT_EQ(store.clipboardHistory.get().size(), 2u);
  EXPECT_EQ(store.clipboardHistory.get()[0].text().front(), 'c');
  EXPECT_EQ(store.clipboardHistory.get()[1].text().front(), 'b');
  ASSERT_EQ(store.items.get().size(), 2u);
  EXPECT_EQ(store.items.get()[0].title, "c");
  EXPECT_EQ(store.items.get()[1].title, "b");

  // One text larger than the cap stays alone; small ones then fill up again.
  store.addClipboard(std::string(HistoryStore::maxTextBytes + mib, 'y'));
  ASSERT_EQ(store.clipboardHistory.get().size(), 1u);
  EXPECT_EQ(store.clipboardHistory.get()[0].text().front(), 'y');
  for (int i = 0; i < 150; ++i) store.addClipboard("small " + std::to_string(i));
  ASSERT_EQ(store.clipboardHistory.get().size(), 100u);
  EXPECT_EQ(store.clipboardHistory.get().front().text(), "small 149");
  EXPECT_EQ(store.clipboardHistory.get().back().text(), "small 50");
}

TEST_F(HistoryStoreTest, AddAtTheCapIsTwoWrites) {
  for (int i = 0; i < 100; ++i) store.addFileTransfer(transfer("f"));
  std::vector<std::size_t> sizes;
  auto subscription = store.fileTransfers.subscribe(
      [&](const std::vector<FileTransferRecord>& list) { sizes.push_back(list.size()); });
  store.addFileTransfer(transfer("new"));
  EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 101, 100}));
}

TEST_F(HistoryStoreTest, SameContentTwiceIsHeldTwice) {
  const auto p = payload("same");
  store.add(p);
  store.add(p);
  EXPECT_EQ(store.items.get().size(), 2u);
}

TEST_F(HistoryStoreTest, PublishOrderIsStoreSignalThenSubscribersThenStoredValue) {
  std::vector<std::string> events;
  auto willChange = store.objectWillChange.add([&] {
    events.push_back("will-change, stored=" + store.connectedDeviceName.get().value_or("none"));
  });
  auto subscription = store.connectedDeviceName.subscribe([&](const std::optional<std::string>& name) {
    events.push_back("told " + name.value_or("none") + ", stored=" +
                     store.connectedDeviceName.get().value_or("none"));
  });
  store.connectedDeviceName.set("Pixel");

  EXPECT_EQ(events, (std::vector<std::string>{"told none, stored=none", "will-change, stored=none",
                                               "told Pixel, stored=none"}));
  EXPECT_EQ(store.connectedDeviceName.get(), "Pixel");
}

TEST_F(HistoryStoreTest, WritingAbsentOverAbsentStillPublishes) {
  int deliveries = 0;
  auto subscription =
      store.incomingCallInfo.subscribe([&](const std::optional<IncomingCallInfo>&) { ++deliveries; });
  store.incomingCallInfo.set(std::nullopt);
  EXPECT_EQ(deliveries, 2);
}

TEST_F(HistoryStoreTest, LateSubscriberGetsTheCurrentValueFirst) {
  store.incomingCallInfo.set(IncomingCallInfo("555", std::string("Ann")));
  std::vector<std::string> seen;
  auto subscription = store.incomingCallInfo.subscribe([&](const std::optional<IncomingCallInfo>& info) {
    seen.push_back(info ? info->number : "absent");
  });
  store.incomingCallInfo.set(std::nullopt);
  EXPECT_EQ(seen, (std::vector<std::string>{"555", "absent"}));
}

TEST_F(HistoryStoreTest, CancelledSubscriberIsNotToldAnyMore) {
  int deliveries = 0;
  auto subscription = store.isCharging.subscribe([&](const bool&) { ++deliveries; });
  subscription.cancel();
  store.isCharging.set(true);
  EXPECT_EQ(deliveries, 1);
}

TEST_F(HistoryStoreTest, UpdateFileTransferFindsByIdAndKeepsPlaceAndUrl) {
  auto first = transfer("a");
  auto second = transfer("b");
  store.addFileTransfer(first);
  store.addFileTransfer(second);

  store.updateFileTransfer(first.id, 0.5, false, std::filesystem::path("/tmp/a"));
  store.updateFileTransfer(first.id, 1.5, true, std::nullopt);

  const auto& list = store.fileTransfers.get();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].id, first.id);
  EXPECT_DOUBLE_EQ(list[1].progress, 1.5);
  EXPECT_TRUE(list[1].isCompleted);
  EXPECT_EQ(list[1].url, std::filesystem::path("/tmp/a"));
  EXPECT_EQ(list[1].fileName, "a");
  EXPECT_FALSE(list[0].isCompleted);
}

TEST_F(HistoryStoreTest, UpdateWithUnknownIdPublishesNothing) {
  store.addFileTransfer(transfer("a"));
  int writes = 0;
  auto willChange = store.objectWillChange.add([&] { ++writes; });
  store.updateFileTransfer(makeUuid(), 1, true, std::nullopt);
  store.clearFileTransfers();
  store.updateFileTransfer(makeUuid(), 1, true, std::nullopt);
  EXPECT_EQ(writes, 1);
}

TEST_F(HistoryStoreTest, EachClearEmptiesOnlyItsList) {
  store.add(payload("n"));
  store.addClipboard("c");
  store.addFileTransfer(transfer("f"));
  store.availableSIMs.set({SimInfo{1, "Carrier"}});

  store.clear();
  EXPECT_TRUE(store.items.get().empty());
  EXPECT_EQ(store.clipboardHistory.get().size(), 1u);
  EXPECT_EQ(store.fileTransfers.get().size(), 1u);
  EXPECT_EQ(store.availableSIMs.get().size(), 1u);

  store.clearClipboard();
  EXPECT_TRUE(store.clipboardHistory.get().empty());
  EXPECT_EQ(store.fileTransfers.get().size(), 1u);

  store.clearFileTransfers();
  EXPECT_TRUE(store.fileTransfers.get().empty());
}

TEST_F(HistoryStoreTest, ClipboardRecordTakesTheClockAndKeepsEmptyText) {
  services.clock.set(1'234'567'890);
  store.addClipboard("");
  ASSERT_EQ(store.clipboardHistory.get().size(), 1u);
  EXPECT_EQ(store.clipboardHistory.get()[0].text(), "");
  EXPECT_EQ(std::chrono::system_clock::to_time_t(store.clipboardHistory.get()[0].date), 1'234'567'890);
}

}  // namespace
