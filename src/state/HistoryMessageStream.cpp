#include "state/HistoryMessageStream.h"

#include "state/CallRecord.h"
#include "state/SmsRecord.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/error.hpp>

#include <cmath>
#include <limits>

namespace {

// The fields of each record, as its decode reads them: absent or null is no value, another kind fails.
template <class Record>
struct RecordFields;

template <>
struct RecordFields<SmsRecord> {
  using Stream = HistoryMessageStream<SmsRecord>;
  static constexpr std::array<std::string_view, 5> keys{"address", "name", "body", "date", "type"};
  static constexpr std::array<Stream::Kind, 5> kinds{Stream::Kind::text, Stream::Kind::text, Stream::Kind::text,
                                                     Stream::Kind::number, Stream::Kind::integer};
  static std::optional<SmsRecord> make(std::vector<Stream::Field>& f) {
    return SmsRecord(f[0].present ? std::move(f[0].text) : std::string(),
                     f[1].present ? std::optional<std::string>(std::move(f[1].text)) : std::nullopt,
                     f[2].present ? std::move(f[2].text) : std::string(), f[3].present ? f[3].number : 0,
                     f[4].present ? f[4].integer : 1);
  }
};

template <>
struct RecordFields<CallRecord> {
  using Stream = HistoryMessageStream<CallRecord>;
  static constexpr std::array<std::string_view, 5> keys{"number", "name", "date", "duration", "type"};
  static constexpr std::array<Stream::Kind, 5> kinds{Stream::Kind::text, Stream::Kind::text, Stream::Kind::number,
                                                     Stream::Kind::integer, Stream::Kind::integer};
  static std::optional<CallRecord> make(std::vector<Stream::Field>& f) {
    if (!f[0].present || !f[2].present || !f[3].present || !f[4].present) return std::nullopt;
    return CallRecord{std::move(f[0].text),
                      f[1].present ? std::optional<std::string>(std::move(f[1].text)) : std::nullopt, f[2].number,
                      f[3].integer, f[4].integer};
  }
};

// A double as a whole number the way the parsed records read one: only without a fraction, and only
// within the signed 64-bit range.
std::optional<std::int64_t> wholeDouble(double d) {
  constexpr double twoToThe63 = 9223372036854775808.0;
  if (std::trunc(d) != d || !std::isfinite(d) || d < -twoToThe63 || d >= twoToThe63) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

}  // namespace

template <class Record>
HistoryMessageStream<Record>::Handler::Handler(std::string_view action, std::string_view list)
    : actionName(action), listKey(list), fields(RecordFields<Record>::keys.size()), seen(RecordFields<Record>::keys.size()) {}

template <class Record>
bool HistoryMessageStream<Record>::Handler::fail(boost::json::error_code& ec) {
  // Any error stops the parse; which one does not matter to the caller.
  ec = boost::json::error::syntax;
  return false;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::otherValue(boost::json::error_code& ec) {
  if (depth == 0) return fail(ec);                                  // the message is an object
  if (depth == 1 && expecting != Expecting::nothing) return fail(ec);  // the action is text, the list an array
  if (inList && depth == 2) return fail(ec);                        // a record is an object
  if (inList && depth == 3 && field >= 0) return fail(ec);          // a field of another kind
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_object_begin(boost::json::error_code& ec) {
  if (depth == 0) {
    ++depth;
    return true;
  }
  if (inList && depth == 2) {
    // A record begins.
    for (Field& f : fields) f = Field{};
    seen.assign(seen.size(), false);
    field = -1;
  } else if (!otherValue(ec)) {
    return false;
  }
  ++depth;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_object_end(std::size_t, boost::json::error_code& ec) {
  --depth;
  if (inList && depth == 2) {
    auto record = RecordFields<Record>::make(fields);
    if (!record) return fail(ec);
    records.push_back(std::move(*record));
  }
  if (inList && depth == 3) field = -1;  // the value of an unknown key ended
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_array_begin(boost::json::error_code& ec) {
  if (depth == 1 && expecting == Expecting::list) {
    expecting = Expecting::nothing;
    inList = true;
    ++depth;
    return true;
  }
  // on_array_begin with depth 2 and not inside the list needs nothing.
  if (depth == 2 && inList) return fail(ec);
  if (!otherValue(ec)) return false;
  ++depth;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_array_end(std::size_t, boost::json::error_code&) {
  --depth;
  if (inList && depth == 1) inList = false;
  if (inList && depth == 3) field = -1;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
  if (depth == 1 || (inList && depth == 3)) key.append(s.data(), s.size());
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_key(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
  if (depth != 1 && !(inList && depth == 3)) return true;
  key.append(s.data(), s.size());
  if (depth == 3) {
    field = -1;
    const auto& keys = RecordFields<Record>::keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (key != keys[i]) continue;
      if (seen[i]) return fail(ec);  // which of two values counts is left to the ordinary reading
      seen[i] = true;
      field = static_cast<int>(i);
    }
  } else if (key == listKey) {
    if (listSeen) return fail(ec);
    listSeen = true;
    expecting = Expecting::list;
  } else if (key == "action") {
    if (actionSeen) return fail(ec);
    actionSeen = true;
    expecting = Expecting::action;
  } else {
    expecting = Expecting::nothing;
  }
  key.clear();
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
  if (inList && depth == 3 && field >= 0) {
    if (RecordFields<Record>::kinds[static_cast<std::size_t>(field)] != Kind::text) return fail(ec);
    fields[static_cast<std::size_t>(field)].text.append(s.data(), s.size());
  } else if (depth == 1 && expecting == Expecting::action) {
    action.append(s.data(), s.size());
  } else if (depth == 1 && expecting == Expecting::list) {
    return fail(ec);
  } else if (inList && depth == 2) {
    return fail(ec);
  }
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_string(boost::json::string_view s, std::size_t n, boost::json::error_code& ec) {
  if (inList && depth == 3 && field >= 0) {
    if (!on_string_part(s, n, ec)) return false;
    fields[static_cast<std::size_t>(field)].present = true;
    field = -1;
    return true;
  }
  if (depth == 1 && expecting == Expecting::action) {
    action.append(s.data(), s.size());
    actionIsText = true;
    expecting = Expecting::nothing;
    return true;
  }
  if (depth == 0) return true;  // no action: nothing comes of it
  if (!otherValue(ec)) return false;
  if (depth == 1) expecting = Expecting::nothing;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::fieldNumber(double asDouble, std::optional<std::int64_t> asInteger,
                                                        boost::json::error_code& ec) {
  if (inList && depth == 3 && field >= 0) {
    Field& f = fields[static_cast<std::size_t>(field)];
    switch (RecordFields<Record>::kinds[static_cast<std::size_t>(field)]) {
      case Kind::text: return fail(ec);
      case Kind::number: f.number = asDouble; break;
      case Kind::integer:
        if (!asInteger) return fail(ec);
        f.integer = *asInteger;
        break;
    }
    f.present = true;
    field = -1;
    return true;
  }
  if (depth == 0) return true;
  if (!otherValue(ec)) return false;
  if (depth == 1) expecting = Expecting::nothing;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code& ec) {
  return fieldNumber(static_cast<double>(i), i, ec);
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code& ec) {
  const bool fits = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return fieldNumber(static_cast<double>(u), fits ? std::optional<std::int64_t>(static_cast<std::int64_t>(u)) : std::nullopt, ec);
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_double(double d, boost::json::string_view, boost::json::error_code& ec) {
  return fieldNumber(d, wholeDouble(d), ec);
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_bool(bool, boost::json::error_code& ec) {
  if (depth == 0) return true;
  if (!otherValue(ec)) return false;
  if (depth == 1) expecting = Expecting::nothing;
  return true;
}

template <class Record>
bool HistoryMessageStream<Record>::Handler::on_null(boost::json::error_code& ec) {
  if (inList && depth == 3 && field >= 0) {
    field = -1;  // null is no value
    return true;
  }
  return on_bool(false, ec);
}

template <class Record>
std::optional<std::vector<Record>> HistoryMessageStream<Record>::decode(std::string_view text, std::string_view action,
                                                                        std::string_view listKey, std::size_t maxDepth) {
  boost::json::parse_options options;
  options.max_depth = maxDepth;
  boost::json::basic_parser<Handler> parser(options, action, listKey);
  boost::json::error_code error;
  const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
  if (error || used != text.size() || !parser.done()) return std::nullopt;
  Handler& handler = parser.handler();
  if (!handler.actionIsText || handler.action != handler.actionName || !handler.listSeen) return std::nullopt;
  return std::move(handler.records);
}

template class HistoryMessageStream<SmsRecord>;
template class HistoryMessageStream<CallRecord>;
