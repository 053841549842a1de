#include "app/ipc/channel.h"

#include <utility>

namespace quorvane::ipc {

PageChannel::PageChannel(std::shared_ptr<PageSink> page, std::uint64_t id) : m_page(std::move(page)), m_id(id) { }

namespace {

session::SessionResult<void> sent(bool delivered)
{
    if (!delivered)
        return std::unexpected(session::SessionError::io("the page has gone"));
    return {};
}

} // namespace

session::SessionResult<void> PageChannel::send_json(const nlohmann::json& message)
{
    // Terminal output may hold any bytes; replace what is not UTF-8 rather than throw.
    return sent(
        m_page && m_page->send_json(m_id, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

session::SessionResult<void> PageChannel::send_bytes(std::span<const std::uint8_t> bytes)
{
    return sent(m_page && m_page->send_bytes(m_id, bytes));
}

} // namespace quorvane::ipc
