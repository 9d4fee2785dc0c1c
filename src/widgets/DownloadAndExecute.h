#pragma once

// Downloading an upgrade installer and opening it, only once its detached signature verifies.
//
// A HEAD request asks for the file; with status 200 a GET fetches it into a private folder (mode
// 0700, made for this download) under a name chosen here, never the server's, and a second GET
// fetches the detached Ed25519 signature (the file's URL followed by ".sig": the 64 signature
// bytes, raw or as Base64). The file is opened only when the signature verifies with libsodium
// against the configured public key; otherwise it is deleted and nothing is opened. Without a
// configured key nothing is downloaded: the caller offers the release page instead.
//
// The callback is always called on the main thread, in this order: on success (DoneText, false,
// false) before opening and (DoneText, false, true) after; on failure once with IsError and
// Finished both true: FailText followed by " :" and the HTTP status, or by " :" and the transfer
// error when no status came back; FailText alone when the signature does not verify.
//
// Main thread. The transfer runs asynchronously (Qt's network access); the call returns at once.
// Tests talk only to 127.0.0.1.

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace quillon {

using TDownloadCallback = std::function<void(const QString& Text, bool IsError, bool Finished)>;

struct TDownloadOptions {
  // The maker's signing key: Base64 of the 32-byte Ed25519 public key. Empty: no key configured.
  QByteArray PublicKeyBase64;
  // Opens the verified file; empty: the desktop's handler for the file (QDesktopServices).
  std::function<void(const QString& Path)> Open;
  // Largest file accepted, in bytes.
  qint64 MaxBytes = qint64(2) << 30;
};

// Whether a usable key is configured (Base64 of exactly 32 bytes).
bool CanVerifyDownloads(const QByteArray& PublicKeyBase64);

// True when Signature (raw 64 bytes or their Base64) signs Data under the key.
bool VerifyDetachedSignature(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKeyBase64);

// Starts the download; Context bounds the callback (nothing is called once it is gone).
void OpenUrlUtil_DownloadAndExecute(const QString& Url, TDownloadCallback Callback, const QString& DoneText,
                                    const QString& FailText, const TDownloadOptions& Options, QObject* Context);

}  // namespace quillon
