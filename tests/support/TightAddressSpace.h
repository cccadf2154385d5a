#pragma once
// A limit on this process's address space a little above what it uses
// now, for as long as the object lives: room for small allocations, none
// for a thread's stack (8 MB), so that a thread cannot be had.

#include <sys/resource.h>

#include <cstdint>

namespace zarvo {

class TightAddressSpace {
public:
    explicit TightAddressSpace(uint64_t roomBytes);
    ~TightAddressSpace();
    TightAddressSpace(const TightAddressSpace&) = delete;
    TightAddressSpace& operator=(const TightAddressSpace&) = delete;

    // Whether the limit is in force (the process's size could be read).
    bool set() const { return set_; }

private:
    rlimit before_{};
    bool set_ = false;
};

} // namespace zarvo
