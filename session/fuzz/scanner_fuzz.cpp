// libFuzzer target for the two parsers every byte of shell output meets: the marks scanner (fed
// the input whole and again split where the first byte says) and the plain-text conversion.
// Built by -DQUORVANE_FUZZ=ON with clang; see session/fuzz/CMakeLists.txt.
#include "session/marks/scanner.h"
#include "session/text.h"

#include "core/unicode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    quorvane::marks::MarkScanner whole;
    const auto marks = whole.scan(input);

    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    quorvane::marks::MarkScanner split;
    auto first = split.scan(input.first(cut));
    for (auto& mark : split.scan(input.subspan(cut))) {
        mark.position += cut;
        first.push_back(std::move(mark));
    }
    if (first != marks)
        std::abort();
    for (const auto& mark : marks) {
        if (mark.position > size || !quorvane::unicode::is_valid_utf8(mark.mark.text))
            std::abort();
    }

    const std::string text = quorvane::text::plain_text(input);
    if (!quorvane::unicode::is_valid_utf8(text))
        std::abort();
    return 0;
}
