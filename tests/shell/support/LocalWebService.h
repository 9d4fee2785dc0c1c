#pragma once

// The maker's web service played on 127.0.0.1 for the news, release and help tests: answers each
// script path with a fixed status and body, 404 otherwise, and records the request target (path and
// query, as sent) of every request.

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

#include "shell/login/QuillonWebService.h"

namespace quillon::test {

class LocalWebService final : public QTcpServer {
 public:
  LocalWebService();

  void Answer(const QString& path, const QByteArray& body, int status = 200) { answers_[path] = {status, body}; }
  const QStringList& Targets() const { return targets_; }
  // Settings that point at this server over plain HTTP, with both tokens.
  TQuillonWebServiceSettings Settings() const;

 private:
  void Reply(QTcpSocket* socket);

  struct TAnswer {
    int status = 404;
    QByteArray body;
  };
  QMap<QString, TAnswer> answers_;
  QStringList targets_;
};

}  // namespace quillon::test
