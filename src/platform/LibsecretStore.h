#pragma once

#include "platform/SecretStore.h"

#include <memory>

namespace platform {

// The desktop's secret service through libsecret (compiled without Qt's keywords: GLib's headers
// use `signals` as a name).
std::unique_ptr<SecretStore> createLibsecretStore();

} // namespace platform
