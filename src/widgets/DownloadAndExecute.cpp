/*
 * Fetches a file in a chain of asynchronous requests, checks its signature and only then opens it.
 * Each step starts the next from its reply's finished signal: HEAD, then the file, then the
 * signature. A step that cannot go on ends in Fail, which cleans up, reports once and schedules
 * the object's deletion. The folder, the file and the size flag are members because they carry
 * state from one step to the next.
 */
#include "widgets/DownloadAndExecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <sodium.h>

#include <cstdlib>
#include <memory>

#include "core/LogPrint.h"

namespace quillon {
namespace {

// One download's state; deletes itself (and its folder, unless the file was opened) when done.
class TDownload final : public QObject {
public:
    // Context becomes the QObject parent, so deleting it deletes the download, and its pending
    // steps no longer run. The network manager is in turn a child of the download.
    TDownload(QObject* Context, QString Url, TDownloadCallback Callback, QString DoneText, QString FailText,
              TDownloadOptions Options)
        : QObject(Context), url_(std::move(Url)), callback_(std::move(Callback)), doneText_(std::move(DoneText)),
          failText_(std::move(FailText)), options_(std::move(Options)), network_(new QNetworkAccessManager(this))
    {
    }

    void Start()
    {
        // The key is checked before the first request, so without a usable key there is no network
        // traffic at all.
        if (!CanVerifyDownloads(options_.PublicKeyBase64)) {
            Fail(failText_ + QStringLiteral(" :no signing key configured"));
            return;
        }
        QNetworkReply* head = network_->head(Request(url_));
        connect(head, &QNetworkReply::finished, this, [this, head] { HeadDone(head); });
    }

private:
    static QNetworkRequest Request(const QString& Url)
    {
        // The inner braces matter: with parentheses this line would declare a function instead of
        // a variable.
        QNetworkRequest request{QUrl(Url)};
        // Redirects are followed, but not from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        return request;
    }

    static int Status(QNetworkReply* Reply)
    {
        // A reply without an HTTP status, such as a refused connection, has no such attribute and
        // gives 0. FailWith relies on this to choose the error text instead of a number.
        return Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    // FailText with the status, or with the transfer error when no status came back.
    void FailWith(QNetworkReply* Reply)
    {
        const int status = Status(Reply);
        Fail(failText_ + QStringLiteral(" :") + (status != 0 ? QString::number(status) : Reply->errorString()));
    }

    void HeadDone(QNetworkReply* Head)
    {
        // The reply is still emitting its signal here, so its deletion is left to the event loop
        // and it stays readable for the rest of this method.
        Head->deleteLater();
        if (Status(Head) != 200) {
            FailWith(Head);
            return;
        }
        // A missing length reads as 0 and passes, so this check only saves a needless transfer.
        // Write enforces the limit on the bytes that really arrive.
        if (Head->header(QNetworkRequest::ContentLengthHeader).toLongLong() > options_.MaxBytes) {
            Fail(failText_ + QStringLiteral(" :too large"));
            return;
        }
        if (!MakePrivateFolder()) {
            Fail(failText_ + QStringLiteral(" :no private folder"));
            return;
        }
        file_.setFileName(QDir(folder_).filePath(FileName()));
        if (!file_.open(QIODevice::WriteOnly)) {
            Fail(failText_ + QStringLiteral(" :") + file_.errorString());
            return;
        }
        QNetworkReply* get = network_->get(Request(url_));
        connect(get, &QNetworkReply::readyRead, this, [this, get] { Write(get); });
        connect(get, &QNetworkReply::finished, this, [this, get] { GetDone(get); });
    }

    void Write(QNetworkReply* Get)
    {
        const QByteArray chunk = Get->readAll();
        if (file_.size() + chunk.size() > options_.MaxBytes || file_.write(chunk) != chunk.size()) {
            // The flag is set before the abort, because abort makes the reply emit finished, and
            // GetDone reads the flag to tell this end from a network error.
            tooLarge_ = true;
            Get->abort();
        }
    }

    void GetDone(QNetworkReply* Get)
    {
        Get->deleteLater();
        // Bytes may still wait in the reply when it finishes, so the rest is written before the
        // file is closed.
        if (!tooLarge_)
            Write(Get);
        file_.close();
        // Tested before the reply's own error, since an aborted reply also carries one and would
        // hide the real reason.
        if (tooLarge_) {
            Fail(failText_ + QStringLiteral(" :too large"));
            return;
        }
        // Status 200 arrives with the headers, so the transfer error is checked too: the
        // connection may break later in the body.
        if (Status(Get) != 200 || Get->error() != QNetworkReply::NoError) {
            FailWith(Get);
            return;
        }
        QNetworkReply* signature = network_->get(Request(url_ + QStringLiteral(".sig")));
        connect(signature, &QNetworkReply::finished, this, [this, signature] { SignatureDone(signature); });
    }

    void SignatureDone(QNetworkReply* Signature)
    {
        Signature->deleteLater();
        QByteArray data;
        // Reads the stored file back from disk, so the signature is checked against the bytes that
        // will be opened, not against the chunks as they came in. The whole file is held in memory
        // for this.
        if (Status(Signature) == 200 && file_.open(QIODevice::ReadOnly)) {
            data = file_.readAll();
            file_.close();
        }
        if (Status(Signature) != 200 || !VerifyDetachedSignature(data, Signature->readAll(), options_.PublicKeyBase64)) {
            LogPrint("The signature of the download " + url_.toStdString() + " does not verify", LogPrintLevel_Error);
            Fail(failText_);
            return;
        }
        Report(doneText_, false, false);
        if (options_.Open)
            options_.Open(file_.fileName());
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(file_.fileName()));
        Report(doneText_, false, true);
        // Only the object goes away here. The folder stays, because the program that opens the
        // file may still be reading it.
        deleteLater();
    }

    void Fail(const QString& Text)
    {
        if (file_.isOpen())
            file_.close();
        // The folder name is empty until MakePrivateFolder succeeds. An empty QDir path means the
        // current directory, so without this test an early failure would delete the working
        // directory's contents.
        if (!folder_.isEmpty())
            QDir(folder_).removeRecursively();
        Report(Text, true, true);
        deleteLater();
    }

    void Report(const QString& Text, bool IsError, bool Finished)
    {
        if (callback_)
            callback_(Text, IsError, Finished);
    }

    bool MakePrivateFolder()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // folder's real name is read back from it.
        QByteArray pattern = QDir(base).filePath(QStringLiteral("TheQuillonDownload-XXXXXX")).toLocal8Bit();
        // mkdtemp makes the folder with mode 0700.
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        folder_ = QString::fromLocal8Bit(pattern);
        return true;
    }

    // "TheQuillonUpgrade" with the URL's extension when it is a plain one (".deb", ".AppImage").
    QString FileName() const
    {
        static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,12}$"));
        // Taking only the URL's path drops a query: "/files/setup.deb?id=7" gives
        // "TheQuillonUpgrade.deb". A path without a suffix gives the bare name.
        const QString suffix = QFileInfo(QUrl(url_).path()).suffix();
        return QStringLiteral("TheQuillonUpgrade") +
               (plainExtension.match(suffix).hasMatch() ? QStringLiteral(".") + suffix : QString());
    }

    QString url_;
    TDownloadCallback callback_;
    QString doneText_;
    QString failText_;
    TDownloadOptions options_;
    QNetworkAccessManager* network_;
    QString folder_;
    QFile file_;
    bool tooLarge_ = false;
};

QByteArray DecodeKey(const QByteArray& Base64)
{
    // Decoding is strict, so surrounding white space such as a final line break is trimmed first.
    // Malformed text yields an empty array, which the callers' length checks reject.
    const auto decoded = QByteArray::fromBase64Encoding(Base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

}  // namespace

bool CanVerifyDownloads(const QByteArray& PublicKeyBase64)
{
    return DecodeKey(PublicKeyBase64).size() == crypto_sign_PUBLICKEYBYTES;
}

bool VerifyDetachedSignature(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKeyBase64)
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0)
        return false;
    const QByteArray key = DecodeKey(PublicKeyBase64);
    QByteArray signature = Signature;
    // The length tells the two forms apart: 64 bytes are taken as raw, and their Base64 text has
    // 88 characters, so it goes through the decoder.
    if (signature.size() != crypto_sign_BYTES)
        signature = DecodeKey(Signature);
    // The verify function takes no lengths for the key and the signature and would read past
    // shorter buffers.
    if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(Data.constData()),
                                       static_cast<unsigned long long>(Data.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

void OpenUrlUtil_DownloadAndExecute(const QString& Url, TDownloadCallback Callback, const QString& DoneText,
                                    const QString& FailText, const TDownloadOptions& Options, QObject* Context)
{
    // The object has no other owner than Context and ends its own life. It is also the receiver of
    // the queued call, so if Context is deleted first, the call is dropped.
    auto* download = new TDownload(Context, Url, std::move(Callback), DoneText, FailText, Options);
    // Start after the call has returned, as the design promises.
    QMetaObject::invokeMethod(download, [download] { download->Start(); }, Qt::QueuedConnection);
}

}  // namespace quillon
