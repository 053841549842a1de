#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "app/host/platform.h"
#include "app/ipc/channel.h"

namespace quorvane::host {

// One channel sink per page load. A sink of an earlier load refuses its messages, so output a
// session sends after a reload never reaches the new page through an old channel.
class PageSinks {
public:
    explicit PageSinks(Platform& platform);

    // The sink of the page now shown; calls carry it so that their channels send to this page.
    // Its generation tells the page's acknowledgements from an earlier page's.
    std::shared_ptr<ipc::PageSink> current();

    // A page load started: every earlier sink goes stale.
    void page_load_started();

private:
    class Sink;
    Platform& m_platform;
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation;
    std::shared_ptr<ipc::PageSink> m_current;
};

} // namespace quorvane::host
