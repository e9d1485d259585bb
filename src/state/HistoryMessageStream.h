#pragma once

#include <boost/json/basic_parser.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a whole history message ({"action": <action>, <list key>: [record, ...], ...}) straight into
// its records, with no JSON tree between: each record's fields are taken as the parser meets them, by
// the rules Record::decode applies to a parsed record. Anything else (another action, no list, a list
// that is not an array, a record that does not decode, a key given twice, text that is no JSON) gives
// no result; the caller then reads the message the ordinary way, which handles all of these. Any
// thread.
template <class Record>
class HistoryMessageStream {
 public:
  static std::optional<std::vector<Record>> decode(std::string_view text, std::string_view action,
                                                   std::string_view listKey, std::size_t maxDepth);

  // The kinds of value a record's field takes.
  enum class Kind { text, number, integer };
  // One field of the record being read; absent until its key comes with a value that is not null.
  struct Field {
    bool present = false;
    std::string text;
    double number = 0;
    std::int64_t integer = 0;
  };

  // basic_parser's handler: the events of one message. Depths: 1 inside the message object, 2 inside
  // the list, 3 inside a record, more inside what a record holds.
  struct Handler {
    constexpr static std::size_t max_object_size = std::size_t(-1);
    constexpr static std::size_t max_array_size = std::size_t(-1);
    constexpr static std::size_t max_key_size = std::size_t(-1);
    constexpr static std::size_t max_string_size = std::size_t(-1);

    Handler(std::string_view action, std::string_view listKey);

    bool on_document_begin(boost::json::error_code&) { return true; }
    bool on_document_end(boost::json::error_code&) { return true; }
    bool on_object_begin(boost::json::error_code& ec);
    bool on_object_end(std::size_t n, boost::json::error_code& ec);
    bool on_array_begin(boost::json::error_code& ec);
    bool on_array_end(std::size_t n, boost::json::error_code& ec);
    bool on_key_part(boost::json::string_view s, std::size_t n, boost::json::error_code& ec);
    bool on_key(boost::json::string_view s, std::size_t n, boost::json::error_code& ec);
    bool on_string_part(boost::json::string_view s, std::size_t n, boost::json::error_code& ec);
    bool on_string(boost::json::string_view s, std::size_t n, boost::json::error_code& ec);
    bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code& ec);
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code& ec);
    bool on_double(double d, boost::json::string_view, boost::json::error_code& ec);
    bool on_bool(bool b, boost::json::error_code& ec);
    bool on_null(boost::json::error_code& ec);
    bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

    enum class Expecting { nothing, action, list, field };

    bool fail(boost::json::error_code& ec);
    // A value of another kind than a string: where it stands, is it allowed?
    bool otherValue(boost::json::error_code& ec);
    bool fieldNumber(double asDouble, std::optional<std::int64_t> asInteger, boost::json::error_code& ec);

    std::string_view actionName;
    std::string_view listKey;
    std::size_t depth = 0;
    bool inList = false;
    Expecting expecting = Expecting::nothing;
    bool actionSeen = false;
    bool listSeen = false;
    std::string key;
    std::string action;
    bool actionIsText = false;
    int field = -1;  // the field whose value comes next, at depth 3
    std::vector<Field> fields;
    std::vector<bool> seen;
    std::vector<Record> records;
  };
};
