#include "job/Notation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace zarvo {

std::string numberText(long long n)
{
    return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

std::string boolText(bool b)
{
    return b ? "True" : "False";
}

std::optional<bool> textToBool(const std::string& text)
{
    if (text == "True")
        return true;
    if (text == "False")
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    bool nonZero = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits = true;
        nonZero = nonZero || text[i] != '0';
    }
    while (i < text.size() && blank(text[i]))
        ++i;
    if (!digits || i != text.size())
        return std::nullopt;
    return nonZero;
}

namespace {

bool digitAt(const std::string& text, size_t i)
{
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

bool signAt(const std::string& text, size_t i)
{
    return i < text.size() && (text[i] == '+' || text[i] == '-');
}

size_t afterDigits(const std::string& text, size_t i)
{
    while (digitAt(text, i))
        ++i;
    return i;
}

// The exponent at i (e, E, d or D, a sign if any, digits) written as strtod
// reads it; empty when no digit follows.
std::string exponentAt(const std::string& text, size_t i)
{
    if (i >= text.size() || std::string_view("eEdD").find(text[i]) == std::string_view::npos)
        return {};
    const size_t digits = signAt(text, i + 1) ? i + 2 : i + 1;
    const size_t end = afterDigits(text, digits);
    if (end == digits)
        return {};
    return "e" + text.substr(i + 1, end - i - 1);
}

} // namespace

double leadingNumber(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    const size_t whole = signAt(text, start) ? start + 1 : start;
    size_t end = afterDigits(text, whole);
    bool digits = end > whole;
    if (end < text.size() && text[end] == '.') {
        const size_t fraction = end + 1;
        end = afterDigits(text, fraction);
        digits = digits || end > fraction;
    }
    if (!digits)
        return 0.0;
    return std::strtod((text.substr(start, end - start) + exponentAt(text, end)).c_str(), nullptr);
}

long long roundHalfEven(double v)
{
    return static_cast<long long>(std::nearbyint(v)); // default FE_TONEAREST
}

std::string thousands(uint64_t n)
{
    std::string digits = std::to_string(n);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        out += digits[i];
        const size_t left = len - i - 1;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out;
}

std::string zeroPadded(long long n, int width)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upperAscii(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace zarvo
