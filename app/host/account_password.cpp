/*
 * Checks the password of the account the process runs as by driving one PAM transaction.
 * current_user supplies the name, Conversation lends it and the password to converse, and
 * Transaction starts PAM, which calls converse back when a module asks something. check then
 * authenticates and looks at the account, in that order, while available stops after the start.
 * The user name and the Conversation must be declared before the Transaction, so that they are
 * destroyed after it.
 */
#include "app/host/account_password.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quorvane::host::account_password {

namespace {

app::Attempt<std::string> current_user()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A return of 0 with found still null means there is no such user, so both are tested. The
    // name found points into buffer and is copied before the buffer goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::unexpected(std::string("the current user has no account entry"));
    return std::string(found->pw_name);
}

// Answers the stack's hidden prompts with the password and its visible ones with the user
// name; messages are acknowledged with an empty reply.
struct Conversation {
    const std::string* user;
    const Secret* password;
};

int converse(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto* conversation = static_cast<Conversation*>(data);
    // PAM releases the array and each resp with free, hence calloc and strdup. The zeroed entries
    // already are the empty replies for plain messages.
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const char* text = nullptr;
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            text = conversation->password ? conversation->password->text().c_str() : "";
            break;
        case PAM_PROMPT_ECHO_ON:
            text = conversation->user->c_str();
            break;
        default:
            break;
        }
        if (text && !(replies[i].resp = ::strdup(text))) {
            // On failure PAM takes nothing over. If the third copy fails, i is 2, and replies 0
            // and 1 are freed before the array.
            for (int j = 0; j < i; ++j)
                std::free(replies[j].resp);
            std::free(replies);
            return PAM_BUF_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

// One PAM transaction, ended on every path.
class Transaction {
public:
    Transaction(std::string_view service, const std::string& user, Conversation& conversation)
    {
        pam_conv conv { converse, &conversation };
        m_status = ::pam_start(std::string(service).c_str(), user.c_str(), &conv, &m_handle);
    }
    ~Transaction()
    {
        // pam_end expects the last status, which modules can see in their cleanup; run therefore
        // stores each step's result.
        if (m_handle)
            ::pam_end(m_handle, m_status);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool started() const { return m_handle && m_status == PAM_SUCCESS; }
    int run(int (*step)(pam_handle_t*, int))
    {
        m_status = step(m_handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
        return m_status;
    }
    std::string error_text() const
    {
        const char* text = ::pam_strerror(m_handle, m_status);
        return text ? text : "the account password cannot be checked";
    }

private:
    pam_handle_t* m_handle = nullptr;
    int m_status = PAM_SUCCESS;
};

// Has the signature run expects and drops PAM_DISALLOW_NULL_AUTHTOK, which run adds for each step,
// so only PAM_SILENT passes.
int acct_mgmt(pam_handle_t* handle, int flags)
{
    return ::pam_acct_mgmt(handle, flags & PAM_SILENT);
}

} // namespace

app::Attempt<void> available(std::string_view service)
{
    auto user = current_user();
    if (!user)
        return std::unexpected(std::move(user).error());
    Conversation conversation { &*user, nullptr };
    Transaction pam(service, *user, conversation);
    if (!pam.started())
        return std::unexpected(pam.error_text());
    return {};
}

app::Attempt<Check> check(const Secret& password, std::string_view service)
{
    auto user = current_user();
    if (!user)
        return std::unexpected(std::move(user).error());
    Conversation conversation { &*user, &password };
    Transaction pam(service, *user, conversation);
    if (!pam.started())
        return std::unexpected(pam.error_text());
    switch (pam.run(::pam_authenticate)) {
    case PAM_SUCCESS:
        break;
    // These codes are a verdict on the password. Others, such as PAM_AUTHINFO_UNAVAIL, say nothing
    // about it and become an error text.
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
        return Check::wrong;
    default:
        return std::unexpected(pam.error_text());
    }
    // Runs only after the password was accepted, so an expired account is reported with PAM's text
    // and not as wrong.
    if (pam.run(acct_mgmt) != PAM_SUCCESS)
        return std::unexpected(pam.error_text());
    return Check::right;
}

} // namespace quorvane::host::account_password
