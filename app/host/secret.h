#pragma once

#include <string>
#include <utility>

namespace quorvane::host {

// Text that must not outlive its use (a typed account password): move-only, and its bytes are
// overwritten when it goes.
class Secret {
public:
    explicit Secret(std::string text) : m_text(std::move(text)) { }
    Secret(Secret&& other) noexcept : m_text(std::move(other.m_text)) { other.wipe(); }
    Secret& operator=(Secret&& other) noexcept
    {
        if (this != &other) {
            wipe();
            m_text = std::move(other.m_text);
            other.wipe();
        }
        return *this;
    }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { wipe(); }

    const std::string& text() const { return m_text; }

private:
    void wipe() noexcept;
    std::string m_text;
};

} // namespace quorvane::host
