/*
 * Answers HTTP requests over a loopback socket from the test's own event loop, so a reply goes out
 * only while that loop runs. Each connection gets one answer, looked up by path, and is then
 * closed.
 */
#include "LocalWebService.h"

#include <QTcpSocket>

namespace quillon::test {

LocalWebService::LocalWebService() {
  // With no port given the system picks a free one, which Settings() reads back through
  // serverPort().
  listen(QHostAddress::LocalHost);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Reply(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

TQuillonWebServiceSettings LocalWebService::Settings() const {
  TQuillonWebServiceSettings settings;
  settings.Host = QStringLiteral("127.0.0.1:") + QString::number(serverPort());
  settings.Scheme = QStringLiteral("http");
  settings.NewsToken = QStringLiteral("abcdefghijkl");
  settings.ReleaseToken = QStringLiteral("ABCDE");
  return settings;
}

void LocalWebService::Reply(QTcpSocket* socket) {
  // A request line may arrive in pieces; an unfinished one stays buffered until the next
  // readyRead.
  if (!socket->canReadLine()) return;
  const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
  // The rest of the header is not looked at.
  socket->readAll();
  const QString target = requestLine.value(1).isEmpty() ? QString() : QString::fromLatin1(requestLine.value(1));
  targets_ << target;
  // A request for "/a?x=1" looks up "/a". An unknown path gives a default TAnswer: 404 with an
  // empty body.
  const TAnswer answer = answers_.value(target.section(QLatin1Char('?'), 0, 0));
  const QByteArray reason = answer.status == 200 ? "OK" : "Not Found";
  socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason +
                "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
  socket->disconnectFromHost();
}

}  // namespace quillon::test
