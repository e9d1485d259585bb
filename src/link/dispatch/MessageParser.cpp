#include "link/dispatch/MessageParser.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t initialBlock = 4096;

}  // namespace

void* MessageParser::CountingResource::do_allocate(std::size_t bytes, std::size_t align) {
  taken += bytes;
  return ::operator new(bytes, std::align_val_t(align));
}

void MessageParser::CountingResource::do_deallocate(void* pointer, std::size_t, std::size_t align) {
  ::operator delete(pointer, std::align_val_t(align));
}

MessageParser::MessageParser(std::size_t maxDepth) {
  options_.max_depth = maxDepth;
  block_ = std::make_unique<unsigned char[]>(initialBlock);
  blockSize_ = initialBlock;
  nextBlockSize_ = initialBlock;
}

MessageParser::~MessageParser() {
  // The tree lives in the arena: it goes first.
  value_.reset();
  arena_.reset();
}

const boost::json::value* MessageParser::parse(std::string_view data, boost::json::error_code& error) {
  value_.reset();
  arena_.reset();
  if (nextBlockSize_ != blockSize_) {
    // Only now, with the last tree gone, can the block it lived in be replaced.
    block_ = std::make_unique_for_overwrite<unsigned char[]>(nextBlockSize_);
    blockSize_ = nextBlockSize_;
  }
  upstream_.taken = 0;
  arena_.emplace(block_.get(), blockSize_, &upstream_);
  if (!parser_) parser_.emplace(boost::json::storage_ptr(), options_);
  // A monotonic arena frees the whole tree at once: no recursive destruction of deep nesting.
  parser_->reset(boost::json::storage_ptr(&*arena_));
  parser_->write(data.data(), data.size(), error);
  // Constructed from the released tree, not assigned: assignment would copy it to the default heap.
  if (!error) value_.emplace(parser_->release());
  settle(data.size());
  return error ? nullptr : &*value_;
}

void MessageParser::settle(std::size_t messageSize) {
  // The parser's stack holds a message's longest string while it is read: after an unusually large
  // message, a fresh parser gives that memory back.
  if (messageSize > keptBytes) parser_.reset();
  // A tree that outgrew the block makes the next block hold it whole, up to keptBytes; what the
  // arena took beyond that goes with the arena before the next message.
  if (upstream_.taken > 0) nextBlockSize_ = std::min(keptBytes, blockSize_ + upstream_.taken);
}
