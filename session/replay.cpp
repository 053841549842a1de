#include "session/replay.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>

namespace quorvane::session {

namespace {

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
    ModeTracker tracker(*this);
    tokenizer.feed(batch, tracker);
    dropped += ring.append(batch, ring_cap);
}

void ReplayState::take_output(std::span<const std::uint8_t> batch, vt::Sink& also)
{
    ModeTracker tracker(*this);
    vt::Tee both(tracker, also);
    tokenizer.feed(batch, both);
    dropped += ring.append(batch, ring_cap);
}

void ModeTracker::escape(const vt::Escape& sequence, std::size_t)
{
    if (sequence.intermediate == 0 && sequence.final_byte == 'c') {
        m_modes.modes.clear();
        m_modes.alt_screen = false;
    }
}

void ModeTracker::csi(const vt::Csi& sequence, std::size_t)
{
    if (sequence.marker != '?' || sequence.stray || sequence.size - 1 > max_mode_params
        || (sequence.final_byte != 'h' && sequence.final_byte != 'l'))
        return;
    const std::string_view params = sequence.params;
    if (!std::all_of(params.begin(), params.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; }))
        return;
    const bool set = sequence.final_byte == 'h';
    std::string_view rest = params;
    while (true) {
        const auto semicolon = rest.find(';');
        const std::string_view piece = rest.substr(0, semicolon);
        std::uint16_t mode = 0;
        const auto* end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, mode);
        if (!piece.empty() && ec == std::errc() && ptr == end && is_tracked(mode)) {
            m_modes.modes[mode] = set;
            if (mode == 47 || mode == 1047 || mode == 1049) {
                if (!set) {
                    m_modes.alt_screen = false;
                } else if (!m_modes.alt_screen) {
                    m_modes.alt_screen = true;
                    m_modes.alt_start = sequence.start;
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
    if (!typing || !bytes_per_second || !(*bytes_per_second > 0) || limits.high == 0)
        return { limits.high, limits.low };
    const double seconds = std::chrono::duration<double>(limits.owed).count();
    const double ceiling = static_cast<double>(limits.high);
    const double wanted = std::min(*bytes_per_second * seconds, ceiling);
    const auto high = std::clamp(static_cast<std::uint64_t>(wanted), std::min(limits.floor, limits.high), limits.high);
    const double share = static_cast<double>(std::min(limits.low, limits.high)) / ceiling;
    return { high, static_cast<std::uint64_t>(static_cast<double>(high) * share) };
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
    // Only whole answers, one after another: CSI reports and OSC, DCS and APC strings.
    struct Answers final : vt::Sink {
        bool only_answers = true;
        void print(std::span<const std::uint8_t>, std::size_t) override { only_answers = false; }
        void control(std::uint8_t, std::size_t) override { only_answers = false; }
        void escape(const vt::Escape&, std::size_t) override { only_answers = false; }
        void csi(const vt::Csi& sequence, std::size_t) override
        {
            constexpr std::string_view answer_finals = "RcnytIO";
            if (sequence.stray || answer_finals.find(static_cast<char>(sequence.final_byte)) == std::string_view::npos)
                only_answers = false;
        }
        void control_string(const vt::ControlString& string, std::size_t) override
        {
            if (string.kind != vt::StringKind::osc && string.kind != vt::StringKind::dcs
                && string.kind != vt::StringKind::apc)
                only_answers = false;
        }
    } answers;
    // What the page's terminal writes is read as written, each sequence to its own end.
    vt::Tokenizer tokenizer(vt::Breaks::at_their_end, vt::Text::reported);
    tokenizer.feed(bytes, answers);
    return !bytes.empty() && answers.only_answers && tokenizer.state() == vt::State::ground;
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
