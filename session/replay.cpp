#include "session/replay.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvane::session {

namespace {

constexpr std::uint8_t esc = 0x1B;

bool is_final_byte(std::uint8_t byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

bool is_tracked(std::uint16_t mode)
{
    return std::find(tracked_modes.begin(), tracked_modes.end(), mode) != tracked_modes.end();
}

} // namespace

std::uint64_t ByteRing::append(std::span<const std::uint8_t> bytes, std::uint64_t cap)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    std::uint64_t dropped = 0;
    if (size() > cap) {
        dropped = size() - cap;
        m_start += static_cast<std::size_t>(dropped);
    }
    // Compact once the dead front outgrows the live part, so storage stays near cap + one batch.
    if (m_start > 0 && m_start >= size()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return dropped;
}

void ReplayState::take_output(std::span<const std::uint8_t> batch)
{
    parse_modes(batch);
    dropped += ring.append(batch, ring_cap);
}

void ReplayState::parse_modes(std::span<const std::uint8_t> batch)
{
    const std::uint64_t base = stream_offset();
    const std::uint8_t* const data = batch.data();
    const std::size_t size = batch.size();
    std::size_t i = 0;
    while (i < size) {
        if (mode_state == ModeState::ground) {
            const void* found = std::memchr(data + i, esc, size - i);
            if (!found)
                return;
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
        }
        const std::uint8_t byte = data[i];
        if (byte == esc) {
            last_esc = base + i;
            mode_state = ModeState::escape;
            ++i;
            continue;
        }
        ++i;
        switch (mode_state) {
        case ModeState::ground:
            break;
        case ModeState::escape:
            if (byte == '[') {
                mode_params.clear();
                mode_state = ModeState::csi_entry;
            } else if (byte == 'c') {
                modes.clear();
                alt_screen = false;
                mode_state = ModeState::ground;
            } else {
                mode_state = ModeState::ground;
            }
            break;
        case ModeState::csi_entry:
            mode_state = byte == '?' ? ModeState::csi_private
                : is_final_byte(byte) ? ModeState::ground
                                      : ModeState::csi_ignore;
            break;
        case ModeState::csi_ignore:
            if (is_final_byte(byte))
                mode_state = ModeState::ground;
            break;
        case ModeState::csi_private:
            if ((byte >= '0' && byte <= '9') || byte == ';') {
                if (mode_params.size() < max_mode_params)
                    mode_params.push_back(static_cast<char>(byte));
                else
                    mode_state = ModeState::csi_ignore;
            } else if (byte == 'h' || byte == 'l') {
                apply_modes(byte == 'h');
                mode_state = ModeState::ground;
            } else {
                mode_state = is_final_byte(byte) ? ModeState::ground : ModeState::csi_ignore;
            }
            break;
        }
    }
}

void ReplayState::apply_modes(bool set)
{
    std::string_view rest = mode_params;
    while (true) {
        const auto semicolon = rest.find(';');
        const std::string_view piece = rest.substr(0, semicolon);
        std::uint16_t mode = 0;
        const auto* end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, mode);
        if (!piece.empty() && ec == std::errc() && ptr == end && is_tracked(mode)) {
            modes[mode] = set;
            if (mode == 47 || mode == 1047 || mode == 1049) {
                if (!set) {
                    alt_screen = false;
                } else if (!alt_screen) {
                    alt_screen = true;
                    alt_start = last_esc;
                }
            }
        }
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
}

FlowWindow flow_window(const FlowLimits& limits, std::optional<double> bytes_per_second, bool typing)
{
    if (!bytes_per_second || !(*bytes_per_second > 0) || limits.high == 0)
        return { limits.high, limits.low };
    const double share = static_cast<double>(std::min(limits.low, limits.high)) / static_cast<double>(limits.high);
    auto resuming = [share](std::uint64_t high) {
        return FlowWindow { high, static_cast<std::uint64_t>(static_cast<double>(high) * share) };
    };
    if (!typing) {
        const double wanted = *bytes_per_second * std::chrono::duration<double>(limits.reach).count();
        if (!(wanted > static_cast<double>(limits.high)))
            return { limits.high, limits.low };
        return resuming(static_cast<std::uint64_t>(std::min(wanted, static_cast<double>(std::max(limits.ceiling, limits.high)))));
    }
    const double seconds = std::chrono::duration<double>(limits.owed).count();
    const double wanted = std::min(*bytes_per_second * seconds, static_cast<double>(limits.high));
    return resuming(std::clamp(static_cast<std::uint64_t>(wanted), std::min(limits.floor, limits.high), limits.high));
}

void ReplayState::attach(std::optional<SessionChannels> page, std::uint64_t unacked_bytes)
{
    channels = std::move(page);
    unacked = paced() ? unacked_bytes : 0;
    parse_rate.reset();
    typed_at.reset();
}

ReplayBuffer::ReplayBuffer(std::optional<SessionChannels> channels, std::uint64_t generation, std::uint64_t ring_cap)
    : attach_generation(generation)
{
    m_state.attach(std::move(channels));
    m_state.ring_cap = ring_cap;
    m_paced.store(m_state.paced());
}

void ReplayBuffer::acknowledge(std::uint64_t page_generation, std::uint64_t count,
    std::optional<double> bytes_per_second)
{
    auto state = lock();
    if (!state->paced() || state->channels->on_data->page_generation() != page_generation)
        return;
    state->unacked -= std::min(count, state->unacked);
    if (bytes_per_second && std::isfinite(*bytes_per_second) && *bytes_per_second > 0)
        state->parse_rate = bytes_per_second;
}

bool terminal_answer(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint8_t esc = 0x1b;
    constexpr std::string_view answer_finals = "RcnytIO";
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != esc || i + 1 == bytes.size())
            return false;
        const std::uint8_t kind = bytes[i + 1];
        i += 2;
        if (kind == '[') {
            // Parameters and intermediates, then the final byte.
            while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3f)
                ++i;
            if (i == bytes.size() || answer_finals.find(static_cast<char>(bytes[i])) == std::string_view::npos)
                return false;
            ++i;
        } else if (kind == ']' || kind == 'P' || kind == '_') {
            // A string up to BEL or ST.
            for (;;) {
                if (i == bytes.size())
                    return false;
                if (bytes[i] == 0x07) {
                    ++i;
                    break;
                }
                if (bytes[i] == esc && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
                    i += 2;
                    break;
                }
                ++i;
            }
        } else {
            return false;
        }
    }
    return !bytes.empty();
}

void ReplayBuffer::typed(std::chrono::steady_clock::time_point now)
{
    if (!m_paced.load(std::memory_order_relaxed))
        return;
    auto state = lock();
    if (state->paced() && state->unacked > 0)
        state->typed_at = now;
}

void ReplayBuffer::pace_reader(std::uint64_t count, const FlowLimits& limits)
{
    if (!m_paced.load(std::memory_order_relaxed))
        return;
    std::unique_lock lock(m_mutex);
    if (!m_state.paced())
        return;
    m_state.unacked += count;
    const auto window = [&](std::chrono::steady_clock::time_point now) {
        const bool typing = m_state.typed_at && now - *m_state.typed_at < limits.typing;
        return flow_window(limits, m_state.parse_rate, typing);
    };
    auto now = std::chrono::steady_clock::now();
    if (m_state.unacked < window(now).high)
        return;
    // Any acknowledgement is progress, and so is a new page: a slow page is waited for, only a
    // silent one is dropped.
    const Channel* page = m_state.channels->on_data.get();
    std::uint64_t owed = m_state.unacked;
    auto deadline = now + limits.stall;
    // The page's pace and the typing may change while the reader waits; the resume mark follows.
    while (m_state.paced() && m_state.unacked > window(now).low) {
        m_changed.wait_until(lock, deadline);
        now = std::chrono::steady_clock::now();
        if (m_state.channels && m_state.channels->on_data.get() != page) {
            page = m_state.channels->on_data.get();
            owed = m_state.unacked;
            deadline = now + limits.stall;
        } else if (m_state.unacked < owed) {
            owed = m_state.unacked;
            deadline = now + limits.stall;
        } else if (now >= deadline && m_state.paced()) {
            m_state.attach(std::nullopt);
            m_paced.store(false);
            return;
        }
    }
}

} // namespace quorvane::session
