#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

// Every allocation of this test binary is counted, so that the test sees what handling a message costs.
namespace {
std::atomic<std::size_t> allocatedBytes{0};
}  // namespace

void* operator new(std::size_t size) {
  allocatedBytes += size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  allocatedBytes += size;
  const std::size_t alignment = static_cast<std::size_t>(align);
  if (void* memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

std::string chunkMessage(const std::string& text, bool isLast) {
  return R"({"action":"file_chunk","fileName":"steady.bin","fileData":")" + text + R"(","isLast":)" +
         (isLast ? "true" : "false") + "}";
}

TEST(ChunkAllocations, SteadyStreamOfChunksAllocatesAlmostNothingPerMessage) {
  FakeServices services;
  const auto downloads = TemporaryHome::current() / "steady" / "Downloads";
  std::filesystem::create_directories(downloads);
  services.hostInfo.setDownloadsFolder(downloads);
  auto store = std::make_shared<HistoryStore>();
  auto server = WebSocketServerProbe::make();
  server->historyStore = store;

  std::string bytes(1'048'576, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  const std::string message = chunkMessage(base64::encode(bytes), false);
  const auto handle = [&](const std::string& text) {
    WebSocketServerProbe::handle(*server, text);
    services.mainQueue.drain();
  };
  handle(R"({"action":"file_transfer_start","fileName":"steady.bin","fileSize":34603011})");
  for (int i = 0; i < 3; ++i) handle(message);  // the kept buffers reach their size

  constexpr int messages = 30;
  const std::size_t before = allocatedBytes;
  for (int i = 0; i < messages; ++i) handle(message);
  const std::size_t perMessage = (allocatedBytes - before) / messages;
  EXPECT_LT(perMessage, 4096u) << "a 1.4 MB message must not cost fresh memory";

  handle(chunkMessage(base64::encode("end"), true));
  EXPECT_EQ(std::filesystem::file_size(downloads / "steady.bin"), 33u * 1'048'576 + 3);
}

}  // namespace
