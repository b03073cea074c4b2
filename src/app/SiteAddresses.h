#pragma once

#include "core/SiteAddresses.h"

namespace app {
using core::SiteAddresses;
}
