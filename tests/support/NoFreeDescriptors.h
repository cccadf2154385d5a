#pragma once
// While it lives, no descriptor can be opened: the open-file limit is put
// at the lowest free descriptor, as a full descriptor table would leave it.

#include <sys/resource.h>

namespace zarvo {

class NoFreeDescriptors {
public:
    NoFreeDescriptors();
    ~NoFreeDescriptors();
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    struct rlimit saved_ {};
};

} // namespace zarvo
