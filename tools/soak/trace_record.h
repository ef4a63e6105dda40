// One line of a torma trace read back as numbers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

class trace_record {
 public:
  // A flat JSON object whose values are numbers or lists of numbers; nothing
  // else is a trace line.
  static std::optional<trace_record> parse(std::string_view line);

  bool has(std::string_view name) const { return fields_.find(name) != fields_.end(); }
  // A field holding one number; throws std::out_of_range when there is none.
  double number(std::string_view name) const;
  // A field holding a list (a plain number reads as a list of one).
  const std::vector<double>& list(std::string_view name) const;

  void set(const std::string& name, std::vector<double> values) {
    fields_[name] = std::move(values);
  }

 private:
  std::map<std::string, std::vector<double>, std::less<>> fields_;
};

}  // namespace soak
