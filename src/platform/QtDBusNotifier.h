#pragma once
// Notifications through the session bus's org.freedesktop.Notifications.

#include "platform/Notifier.h"

namespace zarvo {

class QtDBusNotifier : public Notifier {
public:
    void notify(const std::string& summary) override;
};

} // namespace zarvo
