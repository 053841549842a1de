/*
 * Gives the updater tests a real HTTPS server with its own certificate authority and signing keys,
 * plus the helpers to publish signed packages on it. The work is done by shell scripts from the
 * source tree, run through run_shell with each path quoted by shell_quote. Constructing a
 * ReleaseServer makes the certificates and keys first and then starts the server process, which
 * reports its port on standard output. A test then packs and signs a file under www(), puts the
 * signature into a manifest and writes that manifest for a channel. The destructor ends the
 * process by closing its standard input.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "core/tests/support/temp_folder.h"

namespace quorvane::testing_support {

// Wraps the text in single quotes so the shell takes it literally. A single quote inside has to
// close the quoting, add an escaped quote and open it again: it's becomes 'it'\''s'.
inline std::string shell_quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command line; its standard output, or none when it fails.
inline std::optional<std::string> run_shell(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the command is not cut off while it still
    // has something to write.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // pclose returns the wait status, so a non-zero exit code and death by a signal both give
    // nullopt. Output that is empty but successful gives an empty string instead.
    return ::pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

inline std::filesystem::path source_dir()
{
    return QUORVANE_SOURCE_DIR;
}
inline std::filesystem::path test_release_script()
{
    return source_dir() / "app/tests/support/test-release";
}

inline std::string read_bytes(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, with no error of its own.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The local release server of the updater's tests: its own CA and a certificate for 127.0.0.1,
// a minisign key pair, and a folder it serves over HTTPS (app/tests/support/test-release).
class ReleaseServer {
public:
    ReleaseServer()
    {
        auto script = shell_quote(test_release_script().string());
        EXPECT_TRUE(run_shell(script + " tls " + shell_quote(tls().string())));
        auto key = run_shell(script + " keys " + shell_quote(keys().string()));
        EXPECT_TRUE(key);
        // The public key is the first line the script prints; with no newline in the output, all
        // of it is taken.
        if (key)
            m_public_key = key->substr(0, key->find('\n'));
        std::filesystem::create_directories(www());
        start();
    }
    ~ReleaseServer()
    {
        // Closing the pipe comes before waitpid, because end of input is the one signal the server
        // gets to stop. The other order would wait for a process that has no reason to exit.
        if (m_stdin >= 0)
            ::close(m_stdin);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    // A copy would close the same descriptor and wait for the same process a second time.
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(m_port); }
    std::filesystem::path ca_file() const { return tls() / "ca.pem"; }
    const std::string& public_key() const { return m_public_key; }
    std::filesystem::path secret_key() const { return keys() / "release.key"; }
    std::filesystem::path www() const { return m_folder.path() / "www"; }

    // Packs `install` with scripts/pack-release as www/<name>, signed for `version` (prehashed,
    // or the legacy form); answers the base64 of its signature file.
    std::string publish_package(
        const std::filesystem::path& install, const std::string& name, const std::string& version, bool legacy = false)
    {
        auto package = www() / name;
        EXPECT_TRUE(run_shell(shell_quote((source_dir() / "scripts/pack-release").string()) + " "
            + shell_quote(install.string()) + " " + shell_quote(package.string())));
        return sign(package, version, legacy);
    }

    // Signs a served file for `version`; answers the base64 of its signature file.
    std::string sign(const std::filesystem::path& file, const std::string& version, bool legacy = false)
    {
        EXPECT_TRUE(
            run_shell(shell_quote(test_release_script().string()) + " sign " + shell_quote(secret_key().string()) + " "
                + shell_quote(file.string()) + " " + shell_quote(version) + (legacy ? " legacy" : "")));
        // The script leaves the signature beside the file with .minisig added to its name; signing
        // the same file again replaces what a test reads there.
        return base64(read_bytes(file.string() + ".minisig"));
    }

    // Writes www/<channel>/latest.json.
    void write_manifest(const std::string& channel, const nlohmann::json& manifest)
    {
        std::filesystem::create_directories(www() / channel);
        // The temporary stream is closed at the end of this statement, so the manifest is complete
        // on disk before a check asks for it.
        std::ofstream(www() / channel / "latest.json") << manifest.dump(2);
    }

    // The usual manifest of one release at www/<package>.
    nlohmann::json manifest(const std::string& version, const std::string& package, const std::string& signature,
        const nlohmann::json& notes = nullptr) const
    {
        return { { "version", version }, { "notes", notes }, { "pub_date", "2026-01-01T00:00:00Z" },
            { "platforms",
                { { "linux-x86_64", { { "url", base_url() + "/" + package }, { "signature", signature } } } } } };
    }

    // Turns three bytes at a time into four characters of six bits each. "Hi!" is 0x486921, which
    // splits into 18, 6, 36 and 33 and gives "SGkh".
    static std::string base64(const std::string& bytes)
    {
        static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        std::size_t i = 0;
        for (; i + 2 < bytes.size(); i += 3) {
            // The casts matter for bytes from 0x80 up: a signed char would be sign-extended and
            // spill ones into the upper bits, giving an index beyond the table.
            unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
            out += { table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], table[v & 63] };
        }
        // One byte left over gives two characters and two pads, so "H" becomes "SA=="; two bytes
        // give three and one pad, so "Hi" becomes "SGk=".
        if (i + 1 == bytes.size()) {
            unsigned v = (unsigned char)bytes[i] << 16;
            out += { table[v >> 18], table[(v >> 12) & 63], '=', '=' };
        } else if (i + 2 == bytes.size()) {
            unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
            out += { table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], '=' };
        }
        return out;
    }

private:
    std::filesystem::path tls() const { return m_folder.path() / "tls"; }
    std::filesystem::path keys() const { return m_folder.path() / "keys"; }

    // A void method of its own because ASSERT_* returns from the function it is in, which
    // GoogleTest does not allow in a constructor. After a failure here the constructor still
    // completes and the port stays 0.
    void start()
    {
        int in[2];
        int out[2];
        // Close-on-exec keeps the pipe ends out of the server and of later shell commands, while
        // the copies made by dup2 stay open. If another process held the write end, closing
        // m_stdin would not give the server its end of input.
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        m_pid = ::fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            auto script = test_release_script().string();
            auto root = www().string();
            auto dir = tls().string();
            ::execl(
                "/bin/bash", "bash", script.c_str(), "serve", root.c_str(), dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_stdin = in[1];
        std::string line;
        char c = 0;
        // Reads byte by byte up to the first newline. The parent has closed its own write end by
        // now, so a server that dies early ends the loop instead of blocking it.
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        ASSERT_TRUE(line.starts_with("port ")) << "the release server did not start: " << line;
        // Skips the five characters of "port ", so "port 8443" gives 8443.
        m_port = std::stoi(line.substr(5));
    }

    // Members are destroyed after the destructor's body, so the folder outlasts the server process
    // that reads from it.
    TempFolder m_folder;
    std::string m_public_key;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

} // namespace quorvane::testing_support
