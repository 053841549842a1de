/*
 * Checks how the shell decides that drawing happens in software, by two separate routes. One
 * judges a renderer's name as text; the other probes the X server named by the environment, and
 * needs a real server to talk to. A helper class starts such a server for the length of one test,
 * which is skipped when no server comes up.
 */
#include "app/shell/graphics.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "core/tests/support/temp_folder.h"

namespace quorvane::shell {
namespace {

TEST(Graphics, TellsSoftwareRasterisersFromGraphicsHardware)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD name contains "LLVM 15.0.6" just as the llvmpipe one does, so a match on "LLVM"
    // alone would take real hardware for software. An empty name counts as hardware.
    for (auto [renderer, software] : std::initializer_list<Case> {
             { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
             { "softpipe", true },
             { "Software Rasterizer", true },
             { "Mesa DRI swrast", true },
             { "Google SwiftShader", true },
             { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
             { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false },
             { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
             { "virgl (Intel(R) Iris(R) Xe Graphics)", false },
             { "", false },
         })
        EXPECT_EQ(is_software_renderer(renderer), software) << renderer;
}

// An X server of the test's own, without direct rendering as Xvfb is: its display name, or empty
// where Xvfb is not installed.
class Xvfb {
public:
    // Starts the server in a child process and learns its display number through a pipe: given
    // -displayfd, the server picks a free display itself and writes the number there. If the pipe,
    // the fork or the program start fails, the display name stays empty.
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                "64x64x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[32] = {};
        // This blocks until the server writes or the pipe's write ends are closed. The parent has
        // closed its own write end first, so a child that exits early ends the read instead of
        // hanging it.
        ssize_t n = m_pid > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : -1;
        ::close(fds[0]);
        if (n > 0)
            m_display = ":" + std::string(buffer, static_cast<std::size_t>(n - (buffer[n - 1] == '\n')));
    }
    ~Xvfb()
    {
        // The check matters beyond tidiness: kill with a pid of -1 would signal every process this
        // user may signal. Waiting afterwards reaps the child.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would stop and reap the same process a second time.
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// GTK starts without GL only on an X server it will really draw on, and only one without direct
// rendering: a Wayland session keeps GL and asks the renderer.
TEST(Graphics, KnowsAnXServerWithoutDirectRenderingOnlyWhereGtkDrawsOnIt)
{
    Xvfb server;
    if (server.display().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    testing_support::TempFolder runtime;
    // An ordinary file with the default socket's name is enough for the case of a compositor at
    // its default socket; nothing listens on it.
    std::ofstream(runtime.path() / "wayland-0").put('\n');
    struct Case {
        const char* what;
        std::optional<std::string> backend;
        std::optional<std::string> wayland;
        std::optional<std::string> runtime_dir;
        std::string display;
        bool software;
    };
    const std::string x = server.display();
    // In the second case a compositor is named and its runtime folder exists, yet the explicit x11
    // backend wins. With the backend unset, either of those signs of Wayland turns the answer to
    // false.
    for (const auto& c : std::initializer_list<Case> {
             { "X alone", std::nullopt, std::nullopt, std::nullopt, x, true },
             { "X, chosen beside a compositor", "x11", "wayland-1", runtime.path().string(), x, true },
             { "GTK told to use Wayland", "wayland", std::nullopt, std::nullopt, x, false },
             { "GTK told to try backends in turn", "wayland,x11", std::nullopt, std::nullopt, x, false },
             { "a compositor named", std::nullopt, "wayland-1", std::nullopt, x, false },
             { "a compositor at its default socket", std::nullopt, std::nullopt, runtime.path().string(), x, false },
             { "an X server that does not answer", "x11", std::nullopt, std::nullopt, ":9876", false },
         }) {
        testing_support::ScopedEnv backend("GDK_BACKEND", c.backend);
        testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        testing_support::ScopedEnv runtime_dir("XDG_RUNTIME_DIR", c.runtime_dir);
        testing_support::ScopedEnv display("DISPLAY", c.display);
        // A new probe is made for each case, after the four variables are in place.
        EXPECT_EQ(XServerProbe().renders_in_software(), c.software) << c.what;
    }
}

} // namespace
} // namespace quorvane::shell
