#pragma once
// While it lives, the calling thread and the threads it starts are held to
// the permission bits: root's right to read and enter every folder is
// switched off for them. A user without that right loses nothing.

#include <cstdint>

namespace zarvo {

class WithoutReadOverride {
public:
    WithoutReadOverride();
    ~WithoutReadOverride();
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

    // False when the right is still there (it could not be switched off).
    bool active() const { return active_; }

private:
    bool active_ = false;
    bool restore_ = false;
    uint32_t savedEffective_[2] = {0, 0};
};

} // namespace zarvo
