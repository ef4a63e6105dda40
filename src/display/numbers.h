// The game's arithmetic: signed 16-bit integers that wrap around, and
// conversions from double that truncate toward zero and keep the low 16 bits.
#pragma once

#include <stdint.h>

namespace game {

// The low 16 bits of an integer, as a signed 16-bit value.
constexpr int16_t wrap16(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

constexpr int16_t add16(int16_t a, int16_t b) {
  return wrap16(int32_t{a} + b);
}
constexpr int16_t sub16(int16_t a, int16_t b) {
  return wrap16(int32_t{a} - b);
}
constexpr int16_t mul16(int16_t a, int16_t b) {
  return wrap16(int32_t{a} * b);
}
constexpr int16_t neg16(int16_t a) {
  return wrap16(-int32_t{a});
}
// Truncates toward zero; -32768 / -1 wraps to -32768 as 16-bit hardware would.
constexpr int16_t div16(int16_t a, int16_t b) {
  return wrap16(int32_t{a} / b);
}
constexpr int16_t abs16(int16_t a) {
  return a < 0 ? neg16(a) : a;
}

// A double truncated toward zero, keeping the low 16 bits of the integer as a
// signed 16-bit value. Defined for every input: NaN and infinities give 0.
constexpr int16_t truncate16(double value) {
  if (value > -2147483648.0 && value < 2147483648.0) {
    return wrap16(static_cast<int32_t>(value));
  }
  // Large magnitudes: take the integer's low bits from the encoding.
  const uint64_t bits = __builtin_bit_cast(uint64_t, value);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
  if (((bits >> 52) & 0x7FF) == 0x7FF || exponent >= 16) {
    return 0;  // NaN, infinity, or a multiple of 65536
  }
  const uint64_t mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
  // Here |value| >= 2^31, so exponent > -22 and the shift stays in range.
  uint16_t low = exponent >= 0 ? static_cast<uint16_t>(mantissa << exponent)
                               : static_cast<uint16_t>(mantissa >> -exponent);
  if (bits >> 63) {
    low = static_cast<uint16_t>(0u - low);
  }
  return static_cast<int16_t>(low);
}

}  // namespace game
