/*
 * Decides whether this process becomes the one instance or hands its request to another, using a
 * lock file and a local socket in a private folder. claim() checks the folder, then alternates
 * between asking over the socket and trying the lock; the process that gets the lock goes on to
 * listen(). Each connection there carries one request line, is answered if the line is known, and
 * is closed. Both sides use the same line constants, so the text sent and the text expected must
 * stay equal.
 */
#include "platform/common/single_instance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltaro {

namespace {

constexpr QByteArrayView reopenLine = "reopen\n";
constexpr QByteArrayView lookUpLine = "look-up\n";
constexpr QByteArrayView answer = "ok\n";
constexpr int answerTimeoutMs = 2000;
constexpr int startupTimeoutMs = 5000; // how long another instance may take to start listening
constexpr int retryIntervalMs = 50;

// Creates the folder for this user alone, or checks that the one there is so: a real folder
// (not a link), the user's own, that nobody else may enter.
bool isPrivateFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is no failure here, because the check below judges it. mkdir makes just
    // the last component, so a missing parent ends in false.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    // The mask 077 covers every permission bit of group and others: mode 0700 leaves 0 and passes,
    // 0750 leaves 050 and is refused.
    return lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// The peer's user comes from the kernel, not from anything the peer sends; a failed query counts
// as another user.
bool isOwnUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
}

QByteArrayView lineOf(SingleInstance::Request request) {
    return request == SingleInstance::Request::lookUp ? lookUpLine : reopenLine;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : folder_(folder), socketPath_(folder + "/instance.socket"), lock_(folder + "/instance.lock") {
    // Only a lock whose process is gone is stale, however old it is.
    lock_.setStaleLockTime(0);
}

QString SingleInstance::defaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime directory the folder is empty, which claim() reports as unsafeFolder.
    return runtime.isEmpty() ? QString() : runtime + "/org.veltaro.Veltaro";
}

bool SingleInstance::ask(Request request) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(answerTimeoutMs) || !isOwnUser(socket.socketDescriptor()))
        return false;
    const QByteArrayView line = lineOf(request);
    socket.write(line.data(), line.size());
    const QDeadlineTimer deadline(answerTimeoutMs);
    // The answer may arrive in pieces, so this waits until all its bytes are there. One deadline
    // covers the whole wait, however many pieces come.
    while (socket.bytesAvailable() < answer.size() && !deadline.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    return socket.read(answer.size()) == answer;
}

SingleInstance::Claim SingleInstance::claim(Request request) {
    if (!isPrivateFolder(folder_))
        return Claim::unsafeFolder;
    const QDeadlineTimer deadline(startupTimeoutMs);
    // The deadline is checked only after a full round, so there is at least one attempt and the
    // last may overrun: a single ask() can wait 2 s to connect and 2 s more for the answer.
    do {
        if (ask(request))
            return Claim::signalled;
        // Trying the lock in every round also lets this process take over when the holder exits
        // while it is waiting.
        if (lock_.tryLock())
            return Claim::running;
        // The holder is alive but not listening yet: it is starting, or it hangs.
        QThread::msleep(retryIntervalMs);
    } while (!deadline.hasExpired());
    return Claim::noAnswer;
}

std::optional<std::string> SingleInstance::listen(std::function<void(Request)> serve) {
    // Requires an earlier claim() that returned running; the removal of a leftover socket below
    // relies on the lock being held.
    if (!lock_.isLocked())
        return "this process is not the running Veltaro";
    // Holding the lock, a socket of this user's at the path is a crashed instance's; anything
    // else there is not ours to remove.
    const QByteArray path = QFile::encodeName(socketPath_);
    struct stat status {};
    if (lstat(path.constData(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode) || status.st_uid != geteuid())
            return socketPath_.toStdString() + " is not a socket of Veltaro's; it is left alone";
        unlink(path.constData());
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [server = server_.get(), serve = std::move(serve)] {
                         while (QLocalSocket* socket = server->nextPendingConnection()) {
                             QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                              &QObject::deleteLater);
                             QObject::connect(socket, &QLocalSocket::readyRead, socket,
                                              [socket, serve] {
                                                  // Part of a line stays buffered until a later
                                                  // readyRead brings the rest.
                                                  if (!socket->canReadLine())
                                                      return;
                                                  // The limit is well above the length of either
                                                  // request; a longer line matches neither and is
                                                  // closed without an answer.
                                                  const QByteArray line = socket->readLine(64);
                                                  if (line == reopenLine || line == lookUpLine) {
                                                      socket->write(answer.data(), answer.size());
                                                      serve(line == lookUpLine ? Request::lookUp
                                                                               : Request::reopen);
                                                  }
                                                  // Bytes still waiting are written before the socket
                                                  // closes; its disconnected signal then deletes it.
                                                  socket->disconnectFromServer();
                                              });
                         }
                     });
    if (!server_->listen(socketPath_))
        return "cannot listen at " + socketPath_.toStdString() + ": " +
               server_->errorString().toStdString();
    return std::nullopt;
}

} // namespace veltaro
