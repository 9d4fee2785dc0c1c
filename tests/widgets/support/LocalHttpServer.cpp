/*
 * Serves requests on the event loop of the thread that owns it: the constructor listens and hooks
 * up each accepted socket, and Answer turns a buffered request into one response. A test must keep
 * events running while it waits, or nothing is answered.
 */
#include "widgets/support/LocalHttpServer.h"

#include <QTcpSocket>

namespace quillon::test {

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, which Url reads back through serverPort().
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::Url(const QString& Path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(Path);
}

void LocalHttpServer::Answer(QTcpSocket* Socket)
{
    // Peeking leaves an incomplete header in the buffer, so the next readyRead sees it again from
    // its first byte.
    const QByteArray request = Socket->peek(65536);
    if (!request.contains("\r\n\r\n"))
        return;
    Socket->readAll();
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    if (words.size() < 2)
        return;
    const QString method = QString::fromLatin1(words[0]);
    const QString path = QString::fromLatin1(words[1]);
    requests_ << method + u' ' + path;
    const bool found = bodies_.contains(path);
    const QByteArray body = found ? bodies_[path] : QByteArray("not here");
    QByteArray answer = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    // A HEAD answer still carries the body's Content-Length.
    if (method != u"HEAD")
        answer += body;
    Socket->write(answer);
    Socket->disconnectFromHost();
}

}  // namespace quillon::test
