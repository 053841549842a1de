#include "app/shell/push_frames.h"

namespace quorvane::shell {

namespace {

template<typename Int>
void append_le(std::string& out, Int value)
{
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::string encode_pushes(std::span<const Push> pushes)
{
    std::size_t size = 0;
    for (const Push& p : pushes)
        size += 13 + p.text.size();
    std::string out;
    out.reserve(size);
    for (const Push& p : pushes) {
        if (p.kind == Push::Kind::bytes) {
            out += 'b';
            append_le(out, p.bytes_channel);
        }
        else
            out += 'j';
        append_le(out, static_cast<std::uint32_t>(p.text.size()));
        out += p.text;
    }
    return out;
}

} // namespace quorvane::shell
