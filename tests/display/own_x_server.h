// An X server of a test's own (Xvfb), for the tests of the SDL backend on a real display.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

// The desktop's libraries that SDL loads (D-Bus, the X client libraries) keep memory to
// the end; a test on a real display turns the leak check off in its scope
// (__lsan::ScopedDisabler) when PALIMP_LSAN is defined.
#if defined(__SANITIZE_ADDRESS__)
#define PALIMP_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALIMP_LSAN 1
#endif
#endif
#ifdef PALIMP_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace display_test {

// An Xvfb on a display number it chooses itself, ended with the test. The tests that
// start one take turns, across every test run on the machine (a lock file): many X
// servers starting and stopping side by side now and then handed a test a display that
// was not its own server's. A server that does not come up, or ends as it comes up, is
// started again (three times at most).
class OwnXServer {
public:
    OwnXServer() {
        lock_ = open("/tmp/palimp-own-x-server.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ >= 0) flock(lock_, LOCK_EX);
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
            Start();
            if (display_.empty()) Stop();
        }
    }
    ~OwnXServer() {
        Stop();
        if (lock_ >= 0) close(lock_);  // and the turn passes on
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    const std::string& Display() const { return display_; }

private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);  // its notes on taken displays
            if (quiet >= 0) dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the readiness check below is a client too; when it leaves, an X
            // server would otherwise start afresh, and the test's own connection could
            // come in just then and fail.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t n = pid_ > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
        close(fds[0]);
        if (n <= 0) return;
        const std::string number(buffer, static_cast<size_t>(n - 1));
        // The number comes as the server starts; it takes clients once its socket answers,
        // which on a busy machine (a whole test run beside it) can take several seconds.
        const std::string path = "/tmp/.X11-unix/X" + number;
        for (int tries = 0; tries < 1200; ++tries) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it ended: not our server
                pid_ = -1;
                return;
            }
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            const bool up =
                fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) close(fd);
            if (up) {
                display_ = ":" + number;
                return;
            }
            usleep(25000);
        }
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    int lock_ = -1;
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace display_test
