#include "platform/common/single_instance.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace veltaro {

namespace {

constexpr QByteArrayView request = "reopen\n";
constexpr QByteArrayView answer = "ok\n";
constexpr int answerTimeoutMs = 2000;
constexpr int startupTimeoutMs = 5000; // how long another instance may take to start listening
constexpr int retryIntervalMs = 50;

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : socketPath_(folder + "/org.veltaro.Veltaro.socket"),
      lock_(folder + "/org.veltaro.Veltaro.lock") {
    // Only a lock whose process is gone is stale, however old it is.
    lock_.setStaleLockTime(0);
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::askToReopen() {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    socket.write(request.data(), request.size());
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (socket.bytesAvailable() < answer.size() && !deadline.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    return socket.read(answer.size()) == answer;
}

SingleInstance::Claim SingleInstance::claim() {
    const QDeadlineTimer deadline(startupTimeoutMs);
    do {
        if (askToReopen())
            return Claim::signalled;
        if (lock_.tryLock())
            return Claim::running;
        // The holder is alive but not listening yet: it is starting, or it hangs.
        QThread::msleep(retryIntervalMs);
    } while (!deadline.hasExpired());
    return Claim::noAnswer;
}

bool SingleInstance::listen(std::function<void()> reopen) {
    if (!lock_.isLocked())
        return false;
    // Holding the lock, any socket at the path is a crashed instance's.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [server = server_.get(), reopen = std::move(reopen)] {
                         while (QLocalSocket* socket = server->nextPendingConnection()) {
                             QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                              &QObject::deleteLater);
                             QObject::connect(socket, &QLocalSocket::readyRead, socket,
                                              [socket, reopen] {
                                                  if (!socket->canReadLine())
                                                      return;
                                                  if (socket->readLine(64) == request) {
                                                      socket->write(answer.data(), answer.size());
                                                      reopen();
                                                  }
                                                  socket->disconnectFromServer();
                                              });
                         }
                     });
    return server_->listen(socketPath_);
}

} // namespace veltaro
