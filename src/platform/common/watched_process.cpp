#include "platform/common/watched_process.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltaro {

namespace {

// Reaps the process when its pidfd turns readable and reports a failed end. Owned by the
// application object, so that quitting closes the pidfd and leaves the process running.
class ExitWatch : public QObject {
  public:
    ExitWatch(int pidfd, std::function<void()> failed)
        : QObject(QCoreApplication::instance()), pidfd_(pidfd), failed_(std::move(failed)),
          notifier_(pidfd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { reap(); });
    }
    ~ExitWatch() override {
        notifier_.setEnabled(false);
        close(pidfd_);
    }

  private:
    void reap() {
        notifier_.setEnabled(false);
        siginfo_t end{};
        int reaped;
        do {
            reaped = waitid(P_PIDFD, static_cast<id_t>(pidfd_), &end, WEXITED);
        } while (reaped != 0 && errno == EINTR);
        const bool failed = reaped == 0 && !(end.si_code == CLD_EXITED && end.si_status == 0);
        deleteLater();
        if (failed && failed_) {
            failed_();
        }
    }

    int pidfd_;
    std::function<void()> failed_;
    QSocketNotifier notifier_;
};

// posix_spawn's attributes and file actions, released when the start is done.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        // A signal blocked or ignored here (SIGPIPE, say) must not stay so in the program.
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

bool startWatchedProcess(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void()> failed) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const SpawnSetup setup;
    pid_t pid = 0;
    // glibc's posix_spawn reports a failed exec as its result.
    if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                    environ) != 0) {
        return false;
    }
    // Not reaped before this, the child's pid cannot have been reused. The system call, as
    // glibc 2.36 declares its wrapper without C linkage.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        // Linux before 5.3: the program runs unwatched and is not reaped.
        return true;
    }
    new ExitWatch(pidfd, std::move(failed));
    return true;
}

} // namespace veltaro
