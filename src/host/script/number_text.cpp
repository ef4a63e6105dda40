#include "host/script/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// The fixed form of a number given by its decimal digits and the exponent
// of the first one.
std::string fixed_form(double magnitude, const std::string& digits, int exponent) {
  if (exponent >= static_cast<int>(digits.size()) - 1) {
    // A whole number: every digit of its exact value, as to_chars gives it.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    return whole;
  }
  if (exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string exponent_form(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) {
    text += "." + digits.substr(1);
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

}  // namespace

std::string shortest_text(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    return sign + "nan";
  }
  if (std::isinf(value)) {
    return sign + "inf";
  }
  if (value == 0) {
    return sign + "0";
  }
  // The fewest significant digits that read back exactly; printf rounds
  // them correctly, so they are the digits to_chars picks too.
  char text[40];
  for (int precision = 1;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, std::fabs(value));
    if (std::strtod(text, nullptr) == std::fabs(value) || precision == 17) {
      break;
    }
  }
  // text is d[.ddd]e±XX
  std::string digits;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') {
      digits += *c;
    }
  }
  const int exponent = std::atoi(c + 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  const std::string fixed = fixed_form(std::fabs(value), digits, exponent);
  const std::string scientific = exponent_form(digits, exponent);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> read_double(std::string_view text) {
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start == text.size()) {
    return std::nullopt;
  }
  const char first = text[start];
  const bool is_digit = first >= '0' && first <= '9';
  if (!is_digit && first != '.' && first != 'i' && first != 'I' && first != 'n' && first != 'N') {
    return std::nullopt;  // a space, a second sign
  }
  if (text.find_first_of("xX") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // Subnormal results are in range; overflow and underflow to zero are not.
  if (end != copy.c_str() + copy.size() || (errno == ERANGE && (std::isinf(value) || value == 0))) {
    return std::nullopt;
  }
  return value;
}

}  // namespace host
