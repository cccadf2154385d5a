#include "extras/Utf8Nfo.h"

namespace zarvo {

namespace {

// The length of the sequence a lead byte opens and the range its second
// byte must lie in, which rules out overlong forms, surrogates and code
// points above U+10FFFF; 0 for a byte that opens none.
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4};
    return {};
}

} // namespace

bool IsUtf8BeyondAscii(const std::string& bytes)
{
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = leadOf(byte);
        if (lead.length == 0 || bytes.size() - i < static_cast<size_t>(lead.length))
            return false;
        for (int k = 1; k < lead.length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char low = k == 1 ? lead.low : 0x80;
            const unsigned char high = k == 1 ? lead.high : 0xBF;
            if (next < low || next > high)
                return false;
        }
        beyondAscii = true;
        i += lead.length;
    }
    return beyondAscii;
}

} // namespace zarvo
