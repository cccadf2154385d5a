#pragma once
// How numbers and booleans are written into and read from text: scripts,
// labels, the diz boxes.

#include <cstdint>
#include <optional>
#include <string>

namespace zarvo {

// Decimal, with one leading space when 0 or more: 3 -> " 3", -1 -> "-1".
std::string numberText(long long n);

// "True" / "False".
std::string boolText(bool b);

// "True" and "False" give themselves; a whole number (optional sign, digits,
// blanks around it) gives true unless it is 0; anything else gives nothing
// ("1.5", "1e3", "0x10", "nan" and "inf" included).
std::optional<bool> textToBool(const std::string& text);

// The text's leading number: blanks skipped, then an optional sign, digits,
// decimal point and exponent; 0 when the text starts with no number.
double leadingNumber(const std::string& text);

// To the nearest whole number, halves to the even one.
long long roundHalfEven(double v);

// Digits grouped by "," in threes: 1234567 -> "1,234,567".
std::string thousands(uint64_t n);

// At least `width` digits, zero-padded on the left; more digits are kept.
std::string zeroPadded(long long n, int width);

// ASCII lower case (paths chosen in dialogs are only shown lower case).
std::string lowerAscii(std::string s);
std::string upperAscii(std::string s);

} // namespace zarvo
