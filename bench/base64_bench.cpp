// Speeds of the pieces an incoming chunk passes through on the server queue: the JSON parse of a
// 1 MiB "file_chunk" message and the Base64 decode of its text; and the encode of an outgoing chunk.
#include "link/files/Base64.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

const std::string& chunkBytes() {
  static const std::string bytes = [] {
    std::string b(1'048'576, '\0');
    std::mt19937 random(1);
    for (auto& c : b) c = static_cast<char>(random());
    return b;
  }();
  return bytes;
}

const std::string& chunkText() {
  static const std::string text = base64::encode(chunkBytes());
  return text;
}

void Base64DecodeClean(benchmark::State& state) {
  std::string out(base64::decodedCapacity(chunkText().size()), '\0');
  for (auto _ : state) benchmark::DoNotOptimize(base64::decodeTo(out.data(), chunkText()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunkText().size()));
}
BENCHMARK(Base64DecodeClean);

void Base64DecodeMimeLines(benchmark::State& state) {
  std::string wrapped;
  for (std::size_t i = 0; i < chunkText().size(); i += 76) wrapped += chunkText().substr(i, 76) + "\r\n";
  std::string out(base64::decodedCapacity(wrapped.size()), '\0');
  for (auto _ : state) benchmark::DoNotOptimize(base64::decodeTo(out.data(), wrapped));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wrapped.size()));
}
BENCHMARK(Base64DecodeMimeLines);

void Base64Encode(benchmark::State& state) {
  std::string out(base64::encodedSize(chunkBytes().size()), '\0');
  for (auto _ : state) {
    base64::encodeTo(out.data(), chunkBytes());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunkText().size()));
}
BENCHMARK(Base64Encode);

void JsonParseChunkMessage(benchmark::State& state) {
  const std::string message = boost::json::serialize(boost::json::object{
      {"action", "file_chunk"}, {"fileName", "movie.mp4"}, {"fileData", chunkText()}, {"isLast", false}});
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::parse(message));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}
BENCHMARK(JsonParseChunkMessage);

}  // namespace

BENCHMARK_MAIN();
