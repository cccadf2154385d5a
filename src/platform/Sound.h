#pragma once

#include <string>

namespace zarvo {

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a wave file; with waitToEnd it returns when the clip is over.
    // A missing file or no audio device gives the system beep; never blocks
    // longer than the clip.
    virtual void play(const std::string& path, bool waitToEnd) = 0;
};

} // namespace zarvo
