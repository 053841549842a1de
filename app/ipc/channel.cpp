#include "app/ipc/channel.h"

#include <utility>

namespace quorvane::ipc {

PageChannel::PageChannel(std::shared_ptr<PageSink> page, std::uint64_t id)
    : m_page(std::move(page))
    , m_id(id)
{
}

bool PageChannel::send_json(const nlohmann::json& message) const
{
    if (!m_page)
        return false;
    // Terminal output may hold any bytes; replace what is not UTF-8 rather than throw.
    return m_page->send_json(m_id, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool PageChannel::send_bytes(std::span<const std::uint8_t> bytes) const
{
    return m_page && m_page->send_bytes(m_id, bytes);
}

} // namespace quorvane::ipc
