#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::shell {

// FNV-1a over the key, started from a seed: the build-time tool searches the seed that spreads
// the interface's path keys over distinct slots, and the lookup recomputes the same hash.
constexpr std::uint64_t asset_hash(std::string_view key, std::uint64_t seed)
{
    std::uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9e3779b97f4a7c15ull);
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h ^ (h >> 29);
}

} // namespace quorvane::shell
