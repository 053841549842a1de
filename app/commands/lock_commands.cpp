#include "app/commands/lock_commands.h"

#include "app/commands/common.h"
#include "app/host/account_password.h"
#include "core/store/app_lock.h"
#include "core/unicode.h"

#include <mutex>

namespace quorvane::commands::lock_commands {

namespace {

namespace app_lock = store::app_lock;
using app_lock::LockMethod;

// Longest lock owner (a tile's id) and unlock reason, in bytes.
constexpr std::size_t max_owner_bytes = 129;
constexpr std::size_t max_reason_bytes = 200;
// Wrong account passwords the dialog takes before the command gives up.
constexpr int max_password_tries = 3;

ipc::Reply refuse(std::string text)
{
    return ipc::Reply::error_from_core(CoreError::invalid_input(std::move(text)));
}

ipc::ArgResult<LockMethod> method_arg(const ipc::Call& call, std::string_view key, const std::string& text)
{
    if (auto method = app_lock::parse_lock_method(text))
        return *method;
    return std::unexpected(ipc::detail::arg_rejection(
        call.name, key, "unknown variant, expected one of `passcode`, `mac-password`, `touch-id`"));
}

// Null, or the command error of the failed change.
ipc::Reply done_or_error(Result<void> done)
{
    if (!done)
        return ipc::Reply::error_from_core(std::move(done).error());
    return ipc::Reply::null();
}

// The account password counts only while the dialog can be shown and PAM starts.
app_lock::SystemUnlock system_unlock(const ipc::Call& call)
{
    auto platform = call.states ? call.states->find<host::Platform>() : nullptr;
    if (platform && platform->can_ask_password() && host::account_password::available())
        return app_lock::SystemUnlock::available;
    return app_lock::SystemUnlock::unavailable;
}

std::string wait_text(std::uint64_t wait_ms)
{
    return fmt::format("too many wrong attempts: try again in {} s", (wait_ms + 999) / 1000);
}

// One unlock with the account password at a time: calls that overlapped would each pass the
// back-off check before any of them had counted its wrong answer.
std::mutex system_unlock_mutex;

ipc::Reply lock_status(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    app_lock::LockRow row;
    std::int64_t now = 0;
    {
        auto db = state->lock_db();
        now = app_lock::now_ms();
        auto read = app_lock::read(*db);
        if (!read)
            return ipc::Reply::error_from_core(std::move(read).error());
        row = std::move(*read);
    }
    auto system = system_unlock(call);
    nlohmann::ordered_json methods = nlohmann::ordered_json::array();
    for (auto method : row.methods)
        methods.push_back(app_lock::to_string(method));
    nlohmann::ordered_json status;
    status["locked"] = row.locked;
    status["methods"] = std::move(methods);
    status["hasPasscode"] = row.has_passcode();
    status["canLock"] = row.can_lock(system);
    status["retryInMs"] = row.retry_after_ms >= now ? static_cast<std::uint64_t>(row.retry_after_ms - now) : 0;
    // No fingerprint unlock on this platform; the method's name stays stored.
    status["touchIdAvailable"] = false;
    status["macPasswordAvailable"] = system == app_lock::SystemUnlock::available;
    return commands::ordered_reply(status);
}

ipc::Reply lock_set_methods(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto texts = QV_ARG(ipc::arg<std::vector<std::string>>(call, "methods"));
    std::vector<LockMethod> methods;
    for (const auto& text : texts)
        methods.push_back(QV_ARG(method_arg(call, "methods", text)));
    auto db = state->lock_db();
    return done_or_error(app_lock::set_methods(*db, methods));
}

ipc::Reply lock_set_passcode(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto passcode = QV_ARG(ipc::arg<std::string>(call, "passcode"));
    auto db = state->database().lock();
    return done_or_error(app_lock::set_passcode(*db, passcode));
}

ipc::Reply lock_clear_passcode(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto db = state->lock_db();
    return done_or_error(app_lock::clear_passcode(*db));
}

ipc::Reply lock_now(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto by = QV_ARG(ipc::arg<std::string>(call, "by"));
    if (by.empty() || by.size() > max_owner_bytes)
        return refuse("invalid lock owner");
    auto system = system_unlock(call);
    auto db = state->lock_db();
    return done_or_error(app_lock::lock(*db, by, system));
}

ipc::Reply lock_unlock_passcode(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto passcode = QV_ARG(ipc::arg<std::string>(call, "passcode"));
    auto db = state->database().lock();
    auto result = app_lock::unlock_with_passcode(*db, passcode);
    if (!result)
        return ipc::Reply::error_from_core(std::move(result).error());
    nlohmann::ordered_json answer;
    answer["result"] = app_lock::to_string(result->kind);
    if (result->kind != app_lock::UnlockResult::Kind::unlocked)
        answer["retryInMs"] = result->retry_in_ms;
    return commands::ordered_reply(answer);
}

// Asks the account password in the dialog until PAM accepts it, the user cancels, three wrong
// ones, or a wrong one that starts a wait of the back-off; then unlocks. The database lock is
// not held while the dialog is open; a second call waits for the first to end.
ipc::Reply unlock_with_system(
    app::AppState& state, host::Platform* platform, LockMethod method, const std::string& reason)
{
    std::lock_guard one_at_a_time(system_unlock_mutex);
    {
        auto db = state.lock_db();
        auto row = app_lock::read(*db);
        if (!row)
            return ipc::Reply::error_from_core(std::move(row).error());
        if (!row->allows(method))
            return refuse("that unlock method is not allowed");
    }
    if (method == LockMethod::passcode)
        return refuse("the passcode is not checked by macOS");
    if (method == LockMethod::touch_id)
        return refuse("fingerprint unlock is not available on this computer");
    if (!platform || !platform->can_ask_password())
        return refuse("the account password cannot be asked for here");
    if (auto started = host::account_password::available(); !started)
        return refuse(std::move(started).error());

    auto prompt = host::PasswordPrompt::first;
    for (int tries = 0; tries < max_password_tries; ++tries) {
        // Wrong account passwords count into the passcode's back-off, so a fast PAM stack does
        // not allow unlimited guesses: while a wait runs the dialog is not shown.
        {
            auto db = state.lock_db();
            auto row = app_lock::read(*db);
            if (!row)
                return ipc::Reply::error_from_core(std::move(row).error());
            if (auto wait = app_lock::remaining_wait(*row, app_lock::now_ms()); wait > 0)
                return refuse(wait_text(wait));
        }
        auto password = platform->ask_password(reason, prompt);
        if (!password)
            return ipc::Reply::json(false);
        auto checked = host::account_password::check(*password);
        if (!checked)
            return refuse(std::move(checked).error());
        auto db = state.lock_db();
        if (*checked == host::account_password::Check::right) {
            auto done = app_lock::unlock(*db, method);
            if (!done)
                return ipc::Reply::error_from_core(std::move(done).error());
            return ipc::Reply::json(true);
        }
        auto row = app_lock::read(*db);
        if (!row)
            return ipc::Reply::error_from_core(std::move(row).error());
        auto counted = app_lock::record_failed_attempt(*db, *row, LockMethod::mac_password);
        if (!counted)
            return ipc::Reply::error_from_core(std::move(counted).error());
        if (*counted > 0)
            return refuse(wait_text(*counted));
        prompt = host::PasswordPrompt::after_wrong;
    }
    return refuse("the account password was wrong three times");
}

ipc::Reply lock_unlock_system(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto method = QV_ARG(method_arg(call, "method", QV_ARG(ipc::arg<std::string>(call, "method"))));
    auto reason = QV_ARG(ipc::arg<std::string>(call, "reason"));
    if (method == LockMethod::passcode || reason.size() > max_reason_bytes || unicode::trim(reason).empty())
        return refuse("invalid unlock request");
    auto platform = call.states->find<host::Platform>();
    return unlock_with_system(*state, platform.get(), method, reason);
}

} // namespace

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("lock_status", lock_status);
    (void)dispatcher.add_sync("lock_set_methods", lock_set_methods);
    // Key derivation and the password dialog take their time on the blocking pool.
    commands::add_blocking(dispatcher, "lock_set_passcode", lock_set_passcode);
    (void)dispatcher.add_sync("lock_clear_passcode", lock_clear_passcode);
    (void)dispatcher.add_sync("lock_now", lock_now);
    commands::add_blocking(dispatcher, "lock_unlock_passcode", lock_unlock_passcode);
    commands::add_blocking(dispatcher, "lock_unlock_system", lock_unlock_system);
}

} // namespace quorvane::commands::lock_commands
