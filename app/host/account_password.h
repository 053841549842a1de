#pragma once

#include "app/attempt.h"
#include "app/host/secret.h"

#include <cstdint>
#include <string>
#include <string_view>

// Checking the account password of the user running the program, through PAM.
namespace quorvane::host::account_password {

// The PAM service whose stack checks the password.
inline constexpr std::string_view default_service = "login";

enum class Check : std::uint8_t {
    right,
    wrong,
};

// Whether PAM starts for the current user with the service; the error is why not.
app::Attempt<void> available(std::string_view service = default_service);

// pam_authenticate and then pam_acct_mgmt for the current user with this password. `wrong` for
// a password the stack refuses; an error text (PAM's) when the stack cannot decide or the
// account may not be used.
app::Attempt<Check> check(const Secret& password, std::string_view service = default_service);

} // namespace quorvane::host::account_password
