/*
 * Decides how much output a page may owe before reading pauses, and recognises input that a
 * terminal wrote by itself. FlowState gathers the debt, the parse pace, the skipping flag and the
 * time of the last key; its window method reduces these to the arguments of flow_window, which
 * does the arithmetic without state.
 */
#include "session/flow_control.h"

#include "session/vt/tokenizer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorvane::session {

FlowWindow flow_window(const FlowLimits& limits, std::optional<double> bytes_per_second, bool typing, bool skipping)
{
    // The negated comparison also catches NaN, and a zero `high` has to leave here because it is
    // the divisor below.
    if (!bytes_per_second || !(*bytes_per_second > 0) || limits.high == 0)
        return { limits.high, limits.low };
    // With the default limits this is 0.75; the min keeps the resume mark from exceeding the stop
    // mark.
    const double share = static_cast<double>(std::min(limits.low, limits.high)) / static_cast<double>(limits.high);
    auto resuming = [share](std::uint64_t high) {
        return FlowWindow { high, static_cast<std::uint64_t>(static_cast<double>(high) * share) };
    };
    if (!typing && skipping)
        return resuming(std::max(limits.ceiling, limits.high));
    if (!typing) {
        // At 100,000,000 bytes per second and the default reach this is 5,000,000, which resumes
        // at 3,750,000. A pace that wants no more than `high` keeps the plain limits.
        const double wanted = *bytes_per_second * std::chrono::duration<double>(limits.reach).count();
        if (!(wanted > static_cast<double>(limits.high)))
            return { limits.high, limits.low };
        return resuming(
            static_cast<std::uint64_t>(std::min(wanted, static_cast<double>(std::max(limits.ceiling, limits.high)))));
    }
    const double seconds = std::chrono::duration<double>(limits.owed).count();
    const double wanted = std::min(*bytes_per_second * seconds, static_cast<double>(limits.high));
    // The floor is capped at `high` because std::clamp needs its lower bound not to exceed the
    // upper one.
    return resuming(std::clamp(static_cast<std::uint64_t>(wanted), std::min(limits.floor, limits.high), limits.high));
}

bool terminal_answer(std::span<const std::uint8_t> bytes)
{
    // Only whole answers, one after another: CSI reports and OSC, DCS and APC strings.
    struct Answers final : vt::Sink {
        // Starts true and is only ever cleared, so one foreign element anywhere disqualifies the
        // whole input.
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
    // A sequence cut off at the end leaves the tokenizer outside ground, so a partial answer does
    // not count.
    return !bytes.empty() && answers.only_answers && tokenizer.state() == vt::State::ground;
}

void FlowState::restart(std::uint64_t owed)
{
    unacked = owed;
    parse_rate.reset();
    skipping = false;
    typed_at.reset();
}

void FlowState::acknowledged(std::uint64_t count, std::optional<double> bytes_per_second, bool skips)
{
    // Capped to avoid unsigned wrap: owing 100 and acknowledging 150 leaves 0.
    unacked -= std::min(count, unacked);
    // A missing or unusable measurement keeps the earlier pace, whereas the skipping flag is
    // replaced on each call.
    if (bytes_per_second && std::isfinite(*bytes_per_second) && *bytes_per_second > 0)
        parse_rate = bytes_per_second;
    skipping = skips;
}

void FlowState::typed(Clock::time_point now)
{
    if (unacked > 0)
        typed_at = now;
}

FlowWindow FlowState::window(const FlowLimits& limits, Clock::time_point now) const
{
    const bool typing = typed_at && now - *typed_at < limits.typing;
    return flow_window(limits, parse_rate, typing, skipping);
}

} // namespace quorvane::session
