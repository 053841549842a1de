/*
 * Runs real programs in pseudo-terminals and checks their output, exit status, signals, size and
 * input. start opens the terminal, spawns the child, lets go of the secondary end and makes the
 * reader, in that order; read_all then drains the output before a test waits for the child. Failed
 * starts and kills are covered too.
 */
#include "session/pty.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <signal.h>

namespace quorvane::session {
namespace {

struct Started {
    Pty pty;
    ChildProcess child;
    PtyReader reader;
};

Started start(std::vector<std::string> args, std::string program = "/bin/sh")
{
    auto pty = Pty::open({ 80, 24 });
    EXPECT_TRUE(pty) << pty.error().message();
    auto child = pty->spawn(CommandSpec { program, std::move(args), { { "QV_TEST", "1" } }, "/" });
    EXPECT_TRUE(child) << child.error().message();
    // This comes after the spawn, which needs the secondary end; a copy held open here would keep
    // the terminal from reporting its end.
    pty->drop_secondary();
    auto reader = pty->clone_reader(*child);
    EXPECT_TRUE(reader) << reader.error().message();
    return Started { std::move(*pty), std::move(*child), std::move(*reader) };
}

// Reads until the end of output (the reader itself bounds the wait once the shell has exited).
std::string read_all(PtyReader& reader)
{
    std::string out;
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        auto n = reader.read(buffer);
        EXPECT_TRUE(n) << n.error().message();
        // Zero bytes mean the end; after an error, what was read so far is returned and the test
        // has already failed.
        if (!n || *n == 0)
            return out;
        out.append(buffer.begin(), buffer.begin() + static_cast<long>(*n));
    }
}

TEST(Pty, ReadsOutputUntilEndAndReportsExitStatus)
{
    auto s = start({ "-c", "printf 'hi %s' \"$QV_TEST\"; exit 3" });
    EXPECT_EQ(read_all(s.reader), "hi 1");
    EXPECT_EQ(s.child.wait(), 3u);
}

TEST(Pty, SignalEndsWithStatusOne)
{
    auto s = start({ "-c", "kill -TERM $$" });
    read_all(s.reader);
    // A death by signal is reported as 1, not as the 128 + 15 a shell would give for SIGTERM.
    EXPECT_EQ(s.child.wait(), 1u);
}

TEST(Pty, ChildGetsDefaultSignalsAndEmptyMaskAndControllingTerminal)
{
    // Ignored signals and the blocked mask both survive exec, so the child shows zeros below only
    // if the spawn resets them.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    auto s = start({ "-c", "grep -E '^(SigBlk|SigIgn)' /proc/self/status; tty; ps -o sess= -o pgid= -p $$" });
    auto out = read_all(s.reader);
    // The mask belongs to the test's own thread and must not reach later tests.
    pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    EXPECT_NE(out.find("SigBlk:\t0000000000000000"), std::string::npos) << out;
    EXPECT_NE(out.find("SigIgn:\t0000000000000000"), std::string::npos) << out;
    EXPECT_NE(out.find("/dev/pts/"), std::string::npos) << out;
    auto id = std::to_string(s.child.pid());
    // ps prints the shell's session and group, which are its own pid when it leads them.
    EXPECT_NE(out.find(id), std::string::npos) << "session leader " << id << ": " << out;
    s.child.wait();
}

TEST(Pty, EndsWhenTheShellExitsThoughADescendantKeepsTheTerminal)
{
    auto s = start({ "-c", "sleep 60 & echo \"bg $!\"; exit 0" });
    auto out = read_all(s.reader);
    EXPECT_EQ(s.child.wait(), 0u);
    auto at = out.find("bg ");
    ASSERT_NE(at, std::string::npos) << out;
    // stoi stops at the first character that is not a digit, so the line end after the pid does no
    // harm.
    pid_t sleeper = std::stoi(out.substr(at + 3));
    EXPECT_EQ(::kill(sleeper, SIGKILL), 0);
}

TEST(Pty, MissingProgramFailsToStart)
{
    auto pty = Pty::open({ 80, 24 });
    ASSERT_TRUE(pty);
    // The leading space is not trimmed: " /bin/sh" is a different, missing file. All three
    // attempts use one terminal, so a failed start must not spoil it for the next.
    for (std::string program : { "/no/such/shell", " /bin/sh", "no-such-shell-here" }) {
        auto child = pty->spawn(CommandSpec { program, {}, {}, "/" });
        ASSERT_FALSE(child) << program;
        EXPECT_EQ(child.error().kind, SessionErrorKind::spawn);
        EXPECT_NE(child.error().text.find("No such file or directory"), std::string::npos) << child.error().message();
    }
}

TEST(Pty, ResizeAndInputReachTheProgram)
{
    auto s = start({ "-c", "read line; stty size; echo \"got $line\"" });
    // Zero columns become 1 and 5000 rows become 1000, which stty prints rows first as "1000 1".
    // The shell waits in read until the input below, so the new size is in place before stty runs.
    ASSERT_TRUE(s.pty.resize(clamp_size(0, 5000)));
    auto writer = s.pty.take_writer();
    ASSERT_TRUE(writer);
    const std::string input = "hello\n";
    ASSERT_TRUE(writer->write_all({ reinterpret_cast<const std::uint8_t*>(input.data()), input.size() }));
    auto out = read_all(s.reader);
    EXPECT_NE(out.find("1000 1"), std::string::npos) << out;
    EXPECT_NE(out.find("got hello"), std::string::npos) << out;
    EXPECT_EQ(s.child.wait(), 0u);
}

TEST(Pty, KillHangsUpTheShell)
{
    // exec puts sleep in the shell's place, so the child that is killed is sleep itself and no
    // second process is left.
    auto s = start({ "-c", "echo ready; exec sleep 60" });
    auto killer = s.child.killer();
    ASSERT_TRUE(killer.kill());
    read_all(s.reader);
    EXPECT_EQ(s.child.wait(), 1u);
    EXPECT_TRUE(killer.kill()) << "a kill after the end succeeds";
}

} // namespace
} // namespace quorvane::session
