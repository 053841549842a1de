/*
 * Carries an update check from the first gate to the install. check() stops early for an
 * unanswered question, off mode or a check already running, then fetches the manifest, verifies
 * what the signature says about the version, and decides between idle, available, installed and
 * download. The package itself is verified in download() before a byte reaches install(). Results
 * go out through set_status and audit rather than a return value, and UpdaterState keeps two
 * checks from overlapping. run_background_checks repeats the automatic kind for the life of the
 * process.
 */
#include "app/updater/check.h"

#include <cstdlib>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/host/update_check.h"
#include "app/state.h"
#include "app/updater/files.h"
#include "app/updater/http.h"
#include "app/updater/install.h"
#include "app/updater/manifest.h"
#include "app/updater/signature.h"
#include "app/updater/status.h"
#include "core/files.h"
#include "core/log.h"
#include "core/ids.h"
#include "core/store/ui_state.h"
#include "core/unicode.h"

namespace quorvane::updater {

namespace fs = std::filesystem;

namespace {

// The manifest is small; anything this large is not one.
constexpr std::size_t max_manifest_bytes = std::size_t(1) << 20;
constexpr std::chrono::seconds manifest_timeout { 60 };
constexpr std::chrono::seconds package_timeout { 1800 };

// Marks the check as running for its whole life, and ends it however the check ends.
class CheckTurn {
public:
    // Without a registered state there is nothing to exclude, so the turn is granted. m_granted
    // reads m_state, which works because members are initialised in the order they are declared.
    explicit CheckTurn(std::shared_ptr<UpdaterState> state)
        : m_state(std::move(state))
        , m_granted(!m_state || m_state->try_begin_check())
    {
    }
    ~CheckTurn()
    {
        // A refused turn must not end the check, since the running one belongs to another
        // CheckTurn.
        if (m_state && m_granted)
            m_state->end_check();
    }
    // A copy would end the same check twice.
    CheckTurn(const CheckTurn&) = delete;
    CheckTurn& operator=(const CheckTurn&) = delete;
    bool granted() const { return m_granted; }

private:
    std::shared_ptr<UpdaterState> m_state;
    bool m_granted;
};

// Borrows the app and the configuration by reference, so it must not outlive the check() call that
// holds them.
struct Context {
    const host::App& app;
    audit::Actor actor;
    const UpdaterConfig& config;
};

void fail_check(const Context& c, const std::string& message)
{
    audit(c.app, c.actor, "app.update.check", audit::Outcome::error, { { "error", message } });
    set_status(c.app, status::Failed { FailedStage::check, message });
}

// The release key and the release's signature.
app::Attempt<std::pair<signature::PublicKey, signature::Signature>> signature_of(
    const Context& c, const Release& release)
{
    auto key = signature::parse_public_key(c.config.public_key);
    if (!key)
        return std::unexpected(key.error());
    auto sig = signature::parse_base64(release.signature);
    if (!sig)
        return std::unexpected(sig.error());
    return std::pair { *key, std::move(*sig) };
}

// The offered release when it is newer than the running version and its signature's trusted
// comment, signed by the release key, names it; none when there is nothing newer.
app::Attempt<std::optional<Release>> fetch_release(
    const Context& c, const std::string& endpoint, const std::string& running)
{
    http::Options options;
    options.ca_file = c.config.ca_file;
    options.max_bytes = max_manifest_bytes;
    options.timeout = manifest_timeout;
    auto response = http::get(endpoint, options);
    if (!response)
        return std::unexpected(response.error());
    if (response->status < 200 || response->status > 299)
        return std::unexpected(fmt::format("Release manifest request failed with status: {}", response->status));
    auto release = parse_manifest(response->body);
    if (!release)
        return std::unexpected(release.error());
    // A release that is not newer ends here, before its signature is looked at, so with 0.2.0
    // running an offered 0.2.0 gives none even if its signature is broken.
    if (!host::version_older(running, release->version))
        return std::optional<Release> {};
    auto signed_by = signature_of(c, *release);
    if (!signed_by)
        return std::unexpected(signed_by.error());
    auto& [key, sig] = *signed_by;
    if (auto verified = signature::verify_trusted_comment(sig, key); !verified)
        return std::unexpected(verified.error());
    // The manifest's version counts only when the verified comment names it. Otherwise the valid
    // signature and package of 0.2.0 could be offered as 0.3.0 and installed as new. The
    // comparison has to follow verify_trusted_comment, as the text proves nothing until then.
    if (sig.trusted_comment != expected_trusted_comment(release->version))
        return std::unexpected(
            fmt::format("the signature is for \"{}\", not for version {}", sig.trusted_comment, release->version));
    return std::optional<Release>(std::move(*release));
}

app::Attempt<std::string> download(const Context& c, const Release& release)
{
    http::Options options;
    options.ca_file = c.config.ca_file;
    options.max_bytes = c.config.max_package_bytes;
    options.timeout = package_timeout;
    auto response = http::get(release.url, options);
    if (!response)
        return std::unexpected(response.error());
    if (response->status < 200 || response->status > 299)
        return std::unexpected(fmt::format("Download request failed with status: {}", response->status));
    auto signed_by = signature_of(c, release);
    if (!signed_by)
        return std::unexpected(signed_by.error());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
    // Covers the whole body, and nothing is returned unless it passes. The trusted comment is not
    // compared again because fetch_release did so for this same release.
    if (auto verified = signature::verify(signed_by->second, signed_by->first, { bytes, response->body.size() });
        !verified)
        return std::unexpected(verified.error());
    return std::move(response->body);
}

void download_and_install(const Context& c, const Release& release)
{
    auto package = download(c, release);
    if (!package) {
        audit(c.app, c.actor, "app.update.download", audit::Outcome::error,
            { { "version", release.version }, { "error", package.error() } });
        set_status(c.app, status::Failed { FailedStage::download, package.error() });
        return;
    }
    audit(c.app, c.actor, "app.update.download", audit::Outcome::success,
        { { "version", release.version }, { "bytes", package->size() } });
    // The span borrows from package, which stays alive until install returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(package->data());
    install(c.app, c.actor, release, { bytes, package->size() });
}

} // namespace

UpdateMode parse_mode(const std::optional<std::string>& text)
{
    if (text == "automatic")
        return UpdateMode::automatic;
    if (text == "off")
        return UpdateMode::off;
    return UpdateMode::notify;
}

std::string_view to_string(UpdateMode mode)
{
    switch (mode) {
    case UpdateMode::automatic:
        return "automatic";
    case UpdateMode::off:
        return "off";
    case UpdateMode::notify:
        break;
    }
    return "notify";
}

std::string_view channel_name(const std::optional<std::string>& text)
{
    return text == "beta" ? "beta" : "stable";
}

std::string resolve_base_url(std::string_view built_in)
{
    std::string base(built_in);
    if (const char* value = std::getenv("QUORVANE_UPDATE_BASE_URL")) {
        std::string_view text(value);
        if (unicode::is_valid_utf8(text)) {
            auto trimmed = unicode::trim(text);
            if (!trimmed.empty())
                base = std::string(trimmed);
        }
    }
    // check() adds its own slash after the base, so all trailing ones go: a value of x// gives x,
    // and the endpoint becomes x/stable/latest.json.
    while (base.ends_with('/'))
        base.pop_back();
    return base;
}

std::optional<std::string> setting_text(const host::App& app, std::string_view key)
{
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return std::nullopt;
    // The guard is a temporary, so the lock is released at the end of this statement, before the
    // value is examined.
    const std::optional<nlohmann::json> value = state->lock_settings()->get(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::string install_id(const fs::path& data_dir)
{
    const auto path = data_dir / "install-id";
    if (auto text = files::read_file(path); text && unicode::is_valid_utf8(*text)) {
        auto trimmed = unicode::trim(*text);
        if (!trimmed.empty())
            return std::string(trimmed);
    }
    // Reached only when no usable id was read. Keeping the id matters for the rollout, whose
    // bucket comes from it: a new one can move the install in or out.
    auto id = ids::new_id();
    // An id that is not kept makes the next launch a new install; the check itself goes on.
    if (auto kept = write_file_atomically(path, id); !kept)
        log::warn(log::From::quorvane, "could not keep the install id: {}", kept.error().display());
    return id;
}

bool first_run_answered(const host::App& app)
{
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return false;
    // Declared outside the block so that the database lock is released before the record is
    // examined. A failed read counts as unanswered, which holds automatic checks back.
    std::optional<nlohmann::json> record;
    {
        auto db = state->lock_db();
        auto stored = store::ui_state::get(*db, "updates.onboarded");
        if (!stored)
            return false;
        record = std::move(*stored);
    }
    if (!record || !record->is_object())
        return false;
    auto mode = record->find("mode");
    // Only tells that an answer exists; the mode that check() obeys comes from the updates.mode
    // setting.
    return mode != record->end() && mode->is_string() && (*mode == "automatic" || *mode == "notify" || *mode == "off");
}

void check(const host::App& app, bool manual)
{
    // The first-run question asks whether to check at all: nothing is sent before its answer.
    if (!manual && !first_run_answered(app))
        return;
    const auto mode = parse_mode(setting_text(app, "updates.mode"));
    if (mode == UpdateMode::off && !manual)
        return;
    const std::string channel(channel_name(setting_text(app, "updates.channel")));
    // Taken before the first status, so a refused check leaves the running one's status alone. Its
    // destructor gives the turn back on every return below.
    CheckTurn turn(app.states ? app.states->find<UpdaterState>() : nullptr);
    if (!turn.granted())
        return;
    auto config = config_of(app);
    const Context c { app, manual ? audit::Actor::user() : audit::Actor::system(), *config };
    set_status(app, status::Checking {});

    const std::string endpoint = fmt::format("{}/{}/latest.json", resolve_base_url(config->base_url), channel);
    if (auto https = http::require_https(endpoint); !https)
        return fail_check(c, https.error());
    auto state = app.states ? app.states->find<app::AppState>() : nullptr;
    if (!state)
        return fail_check(c, "the program's state is not available");
    auto offered = fetch_release(c, endpoint, state->version());
    if (!offered)
        return fail_check(c, offered.error());
    if (!*offered) {
        audit(app, c.actor, "app.update.check", audit::Outcome::success,
            { { "found", nullptr }, { "mode", to_string(mode) } });
        set_status(app, status::Idle {});
        return;
    }
    const Release& release = **offered;
    const auto& data_dir = state->data_dir();
    const int rollout = rollout_of(release.manifest);
    // With buckets from 0 to 99, an install in bucket 47 is in a rollout of 48 but not of 47; 100
    // takes in all and 0 none. The id is read, and created if need be, only once a newer release
    // was found.
    const bool in_rollout = bucket_of(install_id(data_dir)) < rollout;
    audit(app, c.actor, "app.update.check", audit::Outcome::success,
        { { "found", release.version }, { "mode", to_string(mode) }, { "channel", channel }, { "rollout", rollout },
            { "inRollout", in_rollout } });

    // The release is already in place and waits for a restart: with 0.1.5 running, a record from
    // 0.1.5 to 0.2.0 and 0.2.0 offered, nothing is downloaded again. A manual check stops here
    // too, while an offered 0.3.0 goes on.
    if (auto pending = read_pending(data_dir);
        pending && pending->from == state->version() && pending->to == release.version) {
        set_status(app, status::Installed { release.version });
        return;
    }
    // A manual check passes over the skip, the rollout and the mode. Off mode has already returned
    // for an automatic one, so past notify only automatic is left.
    if (!manual) {
        if (read_skip(data_dir) == release.version || !in_rollout) {
            set_status(app, status::Idle {});
            return;
        }
        if (mode == UpdateMode::notify) {
            set_status(app, status::Available { release.version, release.notes });
            return;
        }
    }
    download_and_install(c, release);
}

void sleep_for(std::chrono::seconds duration)
{
    std::this_thread::sleep_for(duration);
}

void run_background_checks(const host::App& app, const Schedule& schedule, const Sleep& sleep)
{
    sleep(schedule.first);
    for (;;) {
        // Unanswered, the question is looked at again after the first pause, not the interval,
        // so the first check follows the answer closely.
        const bool answered = first_run_answered(app);
        if (answered)
            check(app, false);
        // Uses the answer read before the check, so one that arrives just after that read is
        // picked up after schedule.first rather than a full interval.
        sleep(answered ? schedule.interval : schedule.first);
    }
}

} // namespace quorvane::updater
