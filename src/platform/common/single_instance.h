#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltaro {

// One running Veltaro per user. The running instance holds a lock file and serves a local
// socket beside it, in a folder that only the user can enter; a later start connects to the
// socket to ask it to reopen the popup, and believes only an answer from its own user.
// Whoever holds the lock owns the socket's name, so a socket left by a crashed instance is
// removed safely and two starts at once never both run. Both go when this object does.
class SingleInstance {
  public:
    // What a later start asks of the running instance.
    enum class Request {
        reopen, // open the popup
        lookUp, // look up as the global shortcut does (`veltaro --look-up`)
    };

    enum class Claim {
        running,      // this process is the instance; listen() serves later starts
        signalled,    // another instance runs and was asked; this process should exit
        noAnswer,     // another instance holds the lock but did not answer
        unsafeFolder, // the folder is not one that only this user can enter
    };

    // folder: where the lock and the socket live, created for this user alone if missing; by
    // default a folder of Veltaro's in the user's runtime directory.
    explicit SingleInstance(const QString& folder = defaultFolder());

    // Asks a running instance for the request, or becomes the instance.
    Claim claim(Request request = Request::reopen);
    // For a claim that returned running: every later start calls `serve` with its request on
    // the main thread. Why later starts cannot be served, or none.
    std::optional<std::string> listen(std::function<void(Request)> serve);

    const QString& folder() const { return folder_; }
    static QString defaultFolder();

  private:
    bool ask(Request request);

    QString folder_;
    QString socketPath_;
    QLockFile lock_;
    // After the lock, so that it closes first: closing removes its socket, whose name the lock
    // guards.
    std::unique_ptr<QLocalServer> server_;
};

} // namespace veltaro
