/*
 * Reads and writes named text items, either in the desktop keyring or in a private file of
 * name=value lines. Keyring jobs are asynchronous, so a local event loop turns each into a
 * blocking call, and their error codes are reduced to the statuses callers act on. The fallback
 * object asks the keyring first and changes to the file once the keyring reports Unavailable. Its
 * Read and Write share that one switch, so a Read can decide where a later Write goes.
 */
#include "shell/login/StoredPasswordKeyItems.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <qt6keychain/keychain.h>

namespace quillon {

namespace {

// Only Unavailable makes the fallback change to the key file. Other errors, such as a refused
// access, become Failed, so the keyring stays in use and no second key pair appears in the file
// because of them.
TStoredKeyStatus StatusOf(QKeychain::Error error) {
  switch (error) {
    case QKeychain::NoError:
      return TStoredKeyStatus::Success;
    case QKeychain::EntryNotFound:
      return TStoredKeyStatus::ItemNotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
      return TStoredKeyStatus::Unavailable;
    default:
      return TStoredKeyStatus::Failed;
  }
}

// Runs the job to its end in a local event loop; the job is deleted by its owner.
QKeychain::Error RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  // The callers keep the job on their stack and read its result after the loop, so it must not
  // delete itself.
  job.setAutoDelete(false);
  job.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return job.error();
}

QString ItemName(const QString& server, const QString& account) { return server + QLatin1Char('/') + account; }

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr qint64 kMaxKeyFileBytes = 64 * 1024;

}  // namespace

TStoredKeyStatus TStoredPasswordKeychainItems::Read(const QString& server, const QString& account, QString& value) {
  value.clear();
  QKeychain::ReadPasswordJob job(server);
  job.setKey(account);
  const TStoredKeyStatus status = StatusOf(RunJob(job));
  if (status == TStoredKeyStatus::Success) value = job.textData();
  return status;
}

TStoredKeyStatus TStoredPasswordKeychainItems::Write(const QString& server, const QString& account,
                                                     const QString& value) {
  QKeychain::WritePasswordJob job(server);
  job.setKey(account);
  job.setTextData(value);
  return StatusOf(RunJob(job));
}

TStoredPasswordKeyFile::TStoredPasswordKeyFile(QString folder) : folder_(std::move(folder)) {}

QString TStoredPasswordKeyFile::FilePath() const { return folder_ + QStringLiteral("/StoredPasswordKeys"); }

TStoredKeyStatus TStoredPasswordKeyFile::Read(const QString& server, const QString& account, QString& value) {
  value.clear();
  const QByteArray path = QFile::encodeName(FilePath());
  // A symbolic link at this path makes the open fail and gives Failed. Only a missing file gives
  // ItemNotFound, since that answer allows a new key pair to be created.
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? TStoredKeyStatus::ItemNotFound : TStoredKeyStatus::Failed;
  QFile file;
  struct stat info {};
  // The checks use the open descriptor, not the path, so they concern the very file that is read
  // below. Mode 0640 leaves 040 after the mask and is refused; 0600 leaves 0.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0 || info.st_size > kMaxKeyFileBytes ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return TStoredKeyStatus::Failed;
  }
  // The "=" belongs to the prefix, so that account "a" does not match the line of account "ab".
  const QString wanted = ItemName(server, account) + QLatin1Char('=');
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(wanted)) {
      value = line.mid(wanted.size());
      return TStoredKeyStatus::Success;
    }
  }
  return TStoredKeyStatus::ItemNotFound;
}

TStoredKeyStatus TStoredPasswordKeyFile::Write(const QString& server, const QString& account, const QString& value) {
  // A line break would split the value over two lines. An account "a=b" with value "x" would be
  // read back as account "a" with value "b=x".
  if (value.contains(QLatin1Char('\n')) || server.contains(QLatin1Char('=')) || account.contains(QLatin1Char('=')))
    return TStoredKeyStatus::Failed;
  const QByteArray folder = QFile::encodeName(folder_);
  // mkpath leaves the mode of an existing folder alone, so the mode is set on each write.
  if (!QDir().mkpath(folder_) || ::chmod(folder.constData(), kFolderMode) != 0) return TStoredKeyStatus::Failed;

  // Keep the other items of the file.
  QStringList lines;
  const QString name = ItemName(server, account);
  QFile current(FilePath());
  if (current.exists()) {
    QString ignored;
    // Read is called for its checks alone: ItemNotFound is fine here, but a refused file stops the
    // write before the other items are lost.
    if (Read(server, account, ignored) == TStoredKeyStatus::Failed || !current.open(QIODevice::ReadOnly))
      return TStoredKeyStatus::Failed;
    for (const QString& line : QString::fromUtf8(current.readAll()).split(QLatin1Char('\n'))) {
      if (!line.isEmpty() && !line.startsWith(name + QLatin1Char('='))) lines << line;
    }
  }
  lines << name + QLatin1Char('=') + value;
  const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();

  // The new file lies in the same folder, so the rename replaces the old one in a single step. A
  // leftover from an interrupted write is removed first, because O_EXCL would fail on it.
  const QByteArray temp = QFile::encodeName(FilePath() + QStringLiteral(".new"));
  ::unlink(temp.constData());
  const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return TStoredKeyStatus::Failed;
  bool ok = ::fchmod(fd, kFileMode) == 0;
  // write may take fewer bytes than offered, so the loop goes on from the count already written.
  for (qsizetype written = 0; ok && written < content.size();) {
    const ssize_t n = ::write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
    if (n <= 0) ok = false;
    else written += n;
  }
  // fsync and close stand before "&& ok" so that they run even after a failed write; the
  // descriptor is thus closed on both outcomes, and the data is flushed before the rename.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.constData(), QFile::encodeName(FilePath()).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok ? TStoredKeyStatus::Success : TStoredKeyStatus::Failed;
}

namespace {

// The keyring until it says it is not there, then the key file for the rest of the run.
class TFallbackKeyItems final : public IStoredPasswordKeyItems {
 public:
  TFallbackKeyItems(bool keyringUsable, const QString& folder) : useKeyring_(keyringUsable), file_(folder) {}

  TStoredKeyStatus Read(const QString& server, const QString& account, QString& value) override {
    if (useKeyring_) {
      const TStoredKeyStatus status = keyring_.Read(server, account, value);
      if (status != TStoredKeyStatus::Unavailable) return status;
      useKeyring_ = false;
    }
    return file_.Read(server, account, value);
  }

  TStoredKeyStatus Write(const QString& server, const QString& account, const QString& value) override {
    if (useKeyring_) {
      const TStoredKeyStatus status = keyring_.Write(server, account, value);
      if (status != TStoredKeyStatus::Unavailable) return status;
      useKeyring_ = false;
    }
    return file_.Write(server, account, value);
  }

 private:
  // Goes from true to false and never back, so the keyring is not asked again by this object.
  bool useKeyring_;
  TStoredPasswordKeychainItems keyring_;
  TStoredPasswordKeyFile file_;
};

}  // namespace

std::unique_ptr<IStoredPasswordKeyItems> MakeStoredPasswordKeyItems(const QString& keyFileFolder) {
  // Without a session bus the keyring cannot answer; asking would only wait for a time-out.
  const bool sessionBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
  return std::make_unique<TFallbackKeyItems>(sessionBus, keyFileFolder);
}

}  // namespace quillon
