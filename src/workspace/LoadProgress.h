#pragma once

#include <functional>

namespace workspace {

// Stages a picture reports while it decodes in steps.
enum class ProgressStage { Starting, Running, Ending };

// Receives the stage and the percentage done (0..100).
using LoadProgress = std::function<void(ProgressStage stage, int percentDone)>;

} // namespace workspace
