#include "WithoutReadOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zarvo {

namespace {

constexpr uint32_t kReadOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};

    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    bool set() { return syscall(SYS_capset, &header, data) == 0; }
};

} // namespace

// Capabilities belong to a thread: only this one (and what it starts) changes.
WithoutReadOverride::WithoutReadOverride()
{
    Capabilities caps;
    if (!caps.get())
        return;
    if ((caps.data[0].effective & kReadOverrides) == 0) {
        active_ = true;
        return;
    }
    savedEffective_[0] = caps.data[0].effective;
    savedEffective_[1] = caps.data[1].effective;
    caps.data[0].effective &= ~kReadOverrides;
    active_ = restore_ = caps.set();
}

WithoutReadOverride::~WithoutReadOverride()
{
    if (!restore_)
        return;
    Capabilities caps;
    if (!caps.get())
        return;
    caps.data[0].effective = savedEffective_[0];
    caps.data[1].effective = savedEffective_[1];
    caps.set();
}

} // namespace zarvo
