#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace veltaro {

// One running Veltaro per user. The running instance holds a lock file and serves a local
// socket beside it; a later start connects to the socket to ask it to reopen the popup.
// Whoever holds the lock owns the socket's name, so a socket left by a crashed instance is
// removed safely and two starts at once never both run.
class SingleInstance {
  public:
    enum class Claim {
        running,   // this process is the instance; listen() serves later starts
        signalled, // another instance runs and was asked to reopen; this process should exit
        noAnswer,  // another instance holds the lock but did not answer
    };

    // folder: where the lock and the socket live, by default the user's runtime directory.
    explicit SingleInstance(const QString& folder = defaultFolder());

    Claim claim();
    // For a claim that returned running: every later start calls reopen on the main thread.
    bool listen(std::function<void()> reopen);

    static QString defaultFolder();

  private:
    bool askToReopen();

    QString socketPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace veltaro
