#include "job/Notation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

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

double leadingNumber(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string num;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        num += text[i++];
    bool digits = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        num += text[i++];
        digits = true;
    }
    if (i < n && text[i] == '.') {
        num += text[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            num += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == '+' || text[j] == '-'))
            exp += text[j++];
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j])))
                exp += text[j++];
            num += exp;
        }
    }
    return std::strtod(num.c_str(), nullptr);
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
