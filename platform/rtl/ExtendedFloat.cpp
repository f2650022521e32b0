// Text conversions of the extended float: digits from the decimal form the long double stands
// for, rounded on those digits, so what is shown does not depend on binary noise.

#include "platform/rtl/ExtendedFloat.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/rtl/Strings.h"

namespace {

// |value| = 0.D1D2D3... * 10^Exponent; Digits without trailing zeros, empty for zero.
struct ExtDecimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

ExtDecimal ToDecimal(Extended v, int precision) {
    ExtDecimal d;
    d.Negative = std::signbit(v);
    if (v == 0) return d;
    // One digit more than the type carries, then round on the decimal digits.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.*Le", MaxExtendedDigits, std::fabs(v));
    const std::string s(buf);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.Digits += s[i];
    d.Exponent = std::atoi(s.c_str() + e + 1) + 1;
    if (int(d.Digits.size()) > precision) {
        const bool up = d.Digits[size_t(precision)] >= '5';
        d.Digits.resize(size_t(precision));
        if (up) {
            while (!d.Digits.empty() && d.Digits.back() == '9') d.Digits.pop_back();
            if (d.Digits.empty()) {
                d.Digits = "1";
                ++d.Exponent;
            } else {
                d.Digits.back() = char(d.Digits.back() + 1);
            }
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) d.Exponent = 0;
    return d;
}

std::string Point(const TFormatSettings& fs) {
    return fs.DecimalSeparator ? Utf8FromCodePoint(fs.DecimalSeparator) : std::string();
}

}  // namespace

std::string ExtendedToStrGeneral(Extended v, int precision, const TFormatSettings& fs) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, MaxExtendedDigits);
    const ExtDecimal d = ToDecimal(v, precision);
    if (d.Digits.empty()) return "0";
    std::string out = d.Negative ? "-" : "";
    const int n = int(d.Digits.size());
    if (d.Exponent > precision || d.Exponent < -3) {
        out += d.Digits[0];
        if (n > 1) out += Point(fs) + d.Digits.substr(1);
        return out + "E" + std::to_string(d.Exponent - 1);
    }
    if (d.Exponent <= 0) return out + "0" + Point(fs) + std::string(size_t(-d.Exponent), '0') + d.Digits;
    if (n <= d.Exponent) return out + d.Digits + std::string(size_t(d.Exponent - n), '0');
    return out + d.Digits.substr(0, size_t(d.Exponent)) + Point(fs) + d.Digits.substr(size_t(d.Exponent));
}

bool TryStrToExtended(std::string_view s, Extended& v, const TFormatSettings& fs) noexcept {
    try {
        std::string ascii;  // the number rewritten in the C form
        if (!FloatTextToCForm(s, fs, ascii)) return false;
        // strtold reads the point of the running C locale (the window layer may have set the
        // user's), so the point written is that one.
        const char* localePoint = std::localeconv()->decimal_point;
        if (localePoint && std::string(localePoint) != ".") {
            for (char& c : ascii)
                if (c == '.') c = localePoint[0];
        }
        errno = 0;
        char* end = nullptr;
        const Extended r = std::strtold(ascii.c_str(), &end);
        if (end != ascii.c_str() + ascii.size() || (errno == ERANGE && std::isinf(r))) return false;
        v = r;
        return true;
    } catch (const std::bad_alloc&) {
        // The text rewritten did not fit into memory: the Try form answers false.
        return false;
    }
}

// --- the 10-byte stored form ------------------------------------------------------------------

void DoubleToExtended80(double v, uint8_t out[10]) noexcept {
    uint64_t mantissa = 0;
    unsigned exponent = 0;
    if (std::isnan(v)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (v != 0) {
        int e = 0;
        const double f = std::frexp(std::fabs(v), &e);  // |v| = f * 2^e, 0.5 <= f < 1
        // f has at most 53 significant bits: f * 2^64 is an exact integer below 2^64 with its
        // top bit set, also for the double's subnormals (frexp normalises them).
        mantissa = uint64_t(std::ldexp(f, 64));
        exponent = unsigned(e + 16382);
    }
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(mantissa >> (8 * i));
    const unsigned signExp = exponent | (std::signbit(v) ? 0x8000u : 0u);
    out[8] = uint8_t(signExp);
    out[9] = uint8_t(signExp >> 8);
}

double Extended80ToDouble(const uint8_t in[10]) noexcept {
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | in[i];
    const unsigned signExp = unsigned(in[8]) | (unsigned(in[9]) << 8);
    const bool negative = (signExp & 0x8000u) != 0;
    const int exponent = int(signExp & 0x7FFFu);
    double r;
    if (exponent == 0x7FFF) {
        r = (mantissa << 1) == 0 ? HUGE_VAL : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa == 0) {
        r = 0;
    } else {
        // The conversion to double rounds the 64 bits to 53 (to nearest, ties to even); the
        // scaling is exact unless the result leaves the double's normal range.
        const int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        r = std::ldexp(double(mantissa), std::clamp(e, -2000, 2000));
    }
    return negative ? -r : r;
}
