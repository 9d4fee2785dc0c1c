#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests: serves fixed bodies by path, answers
// 404 otherwise, closes every connection after its answer, and records the requests it saw
// ("HEAD /file", "GET /file").

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

namespace quillon::test {

class LocalHttpServer final : public QTcpServer {
public:
    LocalHttpServer();

    void Serve(const QString& Path, const QByteArray& Body) { bodies_[Path] = Body; }
    QString Url(const QString& Path) const;
    const QStringList& Requests() const { return requests_; }

private:
    void Answer(QTcpSocket* Socket);

    QMap<QString, QByteArray> bodies_;
    QStringList requests_;
};

}  // namespace quillon::test
