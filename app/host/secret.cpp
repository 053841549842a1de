#include "app/host/secret.h"

#include <openssl/crypto.h>

namespace quorvane::host {

void Secret::wipe() noexcept
{
    // The whole capacity: a shorter earlier value may still sit past the end.
    m_text.resize(m_text.capacity());
    OPENSSL_cleanse(m_text.data(), m_text.size());
    m_text.clear();
}

} // namespace quorvane::host
