/*
 * Forwards output, block events and the shell's end to the attached page, if any, and keeps the
 * state a later page needs.
 */
#include "session/page_attachment.h"

namespace quorvane::session {

namespace sb = store::blocks;

void PageAttachment::send_output(std::span<const std::uint8_t> batch) const
{
    if (channels && channels->on_data)
        (void)channels->on_data->send_bytes(batch);
}

void PageAttachment::publish(const sb::BlockEvent& event)
{
    // The state is updated before the send and whether or not a page is attached, so a failed send
    // loses nothing for the next page.
    switch (event.kind) {
    case sb::BlockEvent::Kind::started:
        running_block = event;
        break;
    case sb::BlockEvent::Kind::finished:
        running_block.reset();
        break;
    case sb::BlockEvent::Kind::cwd:
        last_cwd = event;
        break;
    }
    if (channels && channels->on_block)
        (void)channels->on_block->send_json(event.to_json());
}

void PageAttachment::shell_ended(std::optional<std::uint32_t> code)
{
    exit = ShellExit { true, code };
    if (channels && channels->on_exit)
        (void)send_exit(*channels->on_exit, code);
}

} // namespace quorvane::session
