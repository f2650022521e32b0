#pragma once
// The 80-bit extended float of the class library as long double (80-bit on x86-64 with GCC; on
// architectures without it long double may be a double and carries fewer digits). Conversions go
// through an explicit TFormatSettings like the double ones in SysUtils.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

using Extended = long double;

// Significant digits an extended carries (more would only show binary noise).
constexpr int MaxExtendedDigits = 18;

// General format: at most precision significant digits (1..18), rounded half away from zero on
// the decimal digits, no trailing zeros; scientific ("1,5E20", "1E-5") when the decimal point
// would lie beyond precision digits or more than three zeros follow it. NaN and infinities show
// as "NAN", "INF", "-INF"; a value that rounds to zero shows "0".
std::string ExtendedToStrGeneral(Extended v, int precision, const TFormatSettings& fs);
// Blanks around, a sign, digits with the settings' decimal separator, an optional exponent, as
// TryStrToFloat; false (v untouched) for anything else and for a value beyond the range.
bool TryStrToExtended(std::string_view s, Extended& v, const TFormatSettings& fs) noexcept;

// The 10-byte x87 extended format of stored data, encoded and decoded in software (long double
// is not that format everywhere): little-endian 64-bit significand with its explicit integer
// bit, then the sign and the 15-bit exponent (bias 16383). Every double encodes exactly;
// decoding rounds to the nearest double (ties to even), beyond the double's range to an
// infinity or zero. Infinities and NaN travel as such.
void DoubleToExtended80(double v, uint8_t out[10]) noexcept;
double Extended80ToDouble(const uint8_t in[10]) noexcept;
