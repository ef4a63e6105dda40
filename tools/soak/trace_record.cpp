/*
 * Parses a trace line into named lists of numbers and looks them up. A cursor moves through the
 * text one token at a time, and parse gives up at the first token that does not fit, so no step
 * has to rewind. A plain number is stored as a list of one, which lets number and list share the
 * same storage.
 */
#include "trace_record.h"

#include <charconv>
#include <stdexcept>

namespace soak {

namespace {

class reader {
 public:
  explicit reader(std::string_view text) : text_(text) {}
  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool at_end() const { return at_ == text_.size(); }
  // Ends at the next quote, whatever stands before it: a backslash does not escape one.
  std::optional<std::string> name() {
    if (!take('"')) return std::nullopt;
    const std::size_t end = text_.find('"', at_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string result(text_.substr(at_, end - at_));
    at_ = end + 1;
    return result;
  }
  std::optional<double> number() {
    double value = 0;
    const char* first = text_.data() + at_;
    const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), value);
    // from_chars skips no spaces, so a blank before a number makes the line invalid.
    if (error != std::errc() || end == first) return std::nullopt;
    at_ += static_cast<std::size_t>(end - first);
    return value;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<trace_record> trace_record::parse(std::string_view line) {
  reader in(line);
  trace_record record;
  if (!in.take('{')) return std::nullopt;
  do {
    const auto name = in.name();
    // A repeated name rejects the line instead of overwriting the earlier value.
    if (!name || !in.take(':') || record.has(*name)) return std::nullopt;
    std::vector<double> values;
    if (in.take('[')) {
      if (!in.take(']')) {
        do {
          const auto value = in.number();
          if (!value) return std::nullopt;
          values.push_back(*value);
        } while (in.take(','));
        if (!in.take(']')) return std::nullopt;
      }
    } else {
      const auto value = in.number();
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    record.fields_[*name] = std::move(values);
  } while (in.take(','));
  if (!in.take('}') || !in.at_end()) return std::nullopt;
  return record;
}

// A list [5] reads the same as 5; an empty or longer list throws, as does a missing field.
double trace_record::number(std::string_view name) const {
  const std::vector<double>& values = list(name);
  if (values.size() != 1) throw std::out_of_range(std::string(name) + " is not one number");
  return values.front();
}

// The reference points into the record, so it lasts no longer than the record does.
const std::vector<double>& trace_record::list(std::string_view name) const {
  const auto found = fields_.find(name);
  if (found == fields_.end()) throw std::out_of_range(std::string(name) + " is missing");
  return found->second;
}

}  // namespace soak
