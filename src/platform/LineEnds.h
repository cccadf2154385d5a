#pragma once
// Where a line of text ends: at LF, at CR LF or at CR, in any mix, as any
// editor may have written it. Every text file the program reads splits
// its lines here.

#include <cstdio>
#include <string>

namespace zarvo {

// Reads the next line's text and its end ("\r\n", "\n", "\r", or "" for a
// last line without one) from in, which gives one byte at a time
// (int get(), EOF at the end) and can take one back (void unget(int)).
// False when in was already at its end.
template <typename ByteSource>
bool ReadTextLine(ByteSource& in, std::string& text, std::string& end)
{
    text.clear();
    end.clear();
    int c = in.get();
    if (c == EOF)
        return false;
    for (; c != EOF; c = in.get()) {
        if (c == '\n') {
            end = "\n";
            return true;
        }
        if (c == '\r') {
            const int n = in.get();
            if (n == '\n')
                end = "\r\n";
            else {
                end = "\r";
                if (n != EOF)
                    in.unget(n);
            }
            return true;
        }
        text += static_cast<char>(c);
    }
    return true;
}

} // namespace zarvo
