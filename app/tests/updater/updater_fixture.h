#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tests/host/host_fixture.h"
#include "app/tests/support/release_server.h"
#include "app/updater/config.h"
#include "app/updater/status.h"
#include "core/store/ui_state.h"

namespace quorvane::updater::testing {

// A program at 0.1.5 running from a small install folder, its data folder, and the local release
// server, which QUORVANE_UPDATE_BASE_URL points at; the release 0.2.0 is packed from a second
// folder.
class UpdaterTest : public host::testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        register_state();
        app.states->manage<UpdaterState>(std::make_shared<UpdaterState>());
        app.states->manage<host::Platform>(std::shared_ptr<host::Platform>(&platform, [](host::Platform*) {}));
        install = make_install_folder("install", "0.1.5");
        release = make_install_folder("release", "0.2.0");
        config.base_url = "https://127.0.0.1:9/unused";
        config.public_key = server.public_key();
        config.ca_file = server.ca_file();
        config.executable = install / "bin" / "quorvane";
        ::setenv("QUORVANE_UPDATE_BASE_URL", server.base_url().c_str(), 1);
        // Bucket 47 (the first two bytes of its SHA-256, modulo 100).
        folder.write("data/install-id", "0190a6b2-7c1e-7d3a-9f00-0123456789ac");
        answer_first_run("notify");
    }

    // Stores the first-run question's answer as the interface does; null takes it away.
    void answer_first_run(const nlohmann::json& mode)
    {
        auto db = state->lock_db();
        if (mode.is_null())
            ASSERT_TRUE(store::ui_state::clear(*db, "updates.onboarded", audit::Actor::user()));
        else
            ASSERT_TRUE(store::ui_state::set(
                *db, "updates.onboarded", { { "mode", mode }, { "answeredAt", "2026-12-17T10:00:00.000Z" } }));
    }
    void TearDown() override { ::unsetenv("QUORVANE_UPDATE_BASE_URL"); }

    // Registers the configuration; call before the first check.
    void use_config() { app.states->manage<UpdaterConfig>(std::make_shared<UpdaterConfig>(config)); }

    std::filesystem::path make_install_folder(const std::string& name, const std::string& version)
    {
        folder.write(name + "/bin/quorvane", "#!/bin/sh\necho " + version + "\n");
        folder.write(name + "/bin/quorvane-memory", "memory " + version);
        folder.write(name + "/quorvane.install", version + "\n");
        std::filesystem::permissions(folder.path() / name / "bin" / "quorvane", std::filesystem::perms(0755));
        return folder.path() / name;
    }

    // Packs the release folder as www/quorvane-<version>.tar.gz and offers it on the channel.
    nlohmann::json publish(const std::string& version = "0.2.0", bool legacy = false,
        const nlohmann::json& notes = "Faster folds", const std::string& channel = "stable")
    {
        const std::string name = "quorvane-" + version + ".tar.gz";
        auto signature = server.publish_package(release, name, version, legacy);
        auto manifest = server.manifest(version, name, signature, notes);
        server.write_manifest(channel, manifest);
        return manifest;
    }

    void set_setting(const std::string& key, const std::string& value)
    {
        auto held = state->lock_settings_and_db();
        ASSERT_TRUE(held.settings->set(*held.db, key, value, audit::Actor::user()));
    }

    // The statuses published as events, oldest first.
    std::vector<nlohmann::json> statuses()
    {
        std::vector<nlohmann::json> out;
        std::lock_guard lock(platform.mutex);
        for (auto& [event, payload] : platform.events)
            if (event == status_event)
                out.push_back(nlohmann::json::parse(payload));
        return out;
    }

    // The updater's audit entries (the settings' own left out).
    std::vector<host::testing::AuditRow> update_audits()
    {
        std::vector<host::testing::AuditRow> out;
        for (auto& row : audit_rows())
            if (row.action.starts_with("app.update."))
                out.push_back(row);
        return out;
    }

    std::string installed_program() { return testing_support::read_bytes(install / "bin/quorvane"); }

    testing_support::ReleaseServer server;
    UpdaterConfig config;
    std::filesystem::path install;
    std::filesystem::path release;
};

} // namespace quorvane::updater::testing
