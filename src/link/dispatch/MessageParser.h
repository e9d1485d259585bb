#pragma once

#include <boost/json/error.hpp>
#include <boost/json/memory_resource.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

// Parses one inbound message after another with memory kept from one to the next: the parser's own
// stack and an arena for the parsed tree, which grows to the size the messages need and is then reused,
// so that a steady stream of like messages allocates nothing. Server queue only.
class MessageParser {
 public:
  // Memory kept for the next message at most; what a larger message needed is given back after it.
  static constexpr std::size_t keptBytes = 8 * 1024 * 1024;

  explicit MessageParser(std::size_t maxDepth);
  ~MessageParser();
  MessageParser(const MessageParser&) = delete;
  MessageParser& operator=(const MessageParser&) = delete;

  // The parsed value of `data`, valid until the next parse(); null with `error` set when it is no
  // JSON text.
  const boost::json::value* parse(std::string_view data, boost::json::error_code& error);
  std::size_t maxDepth() const { return options_.max_depth; }

 private:
  // Counts what the arena takes beyond its block, so that the next block can hold it all.
  class CountingResource final : public boost::json::memory_resource {
   public:
    std::size_t taken = 0;

   private:
    void* do_allocate(std::size_t bytes, std::size_t align) override;
    void do_deallocate(void* pointer, std::size_t bytes, std::size_t align) override;
    bool do_is_equal(const boost::json::memory_resource& other) const noexcept override { return this == &other; }
  };

  // Gives back the parser's stack after an oversized message, and sizes the block for the next one.
  void settle(std::size_t messageSize);

  boost::json::parse_options options_;
  CountingResource upstream_;
  std::unique_ptr<unsigned char[]> block_;
  std::size_t blockSize_ = 0;
  std::size_t nextBlockSize_ = 0;
  std::optional<boost::json::monotonic_resource> arena_;
  std::optional<boost::json::parser> parser_;
  std::optional<boost::json::value> value_;
};
