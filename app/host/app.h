#pragma once

#include <memory>

#include "app/host/platform.h"
#include "app/ipc/states.h"

namespace quorvane::host {

// The application handle: the registered states and the window shell. Cheap to copy; every
// thread may hold one (the updater thread keeps its own copy). The shell outlives every user.
struct App {
    std::shared_ptr<ipc::States> states;
    Platform* platform = nullptr;
};

} // namespace quorvane::host
