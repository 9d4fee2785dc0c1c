#pragma once

// The still background of the presentation window: curve art (lines blended between two paths over a
// gradient, with a glow) or a picture file scaled to cover the window. A worker thread renders the
// image whenever the target size changes or UpdateImage asks for it, and hands it to the main thread
// by a queued call on the receiver given to the constructor; the call is dropped once the receiver is
// gone. The shader background owns one art and shows its image as its still image.
//
// Threads: every public function runs on the main thread. The fields an image is drawn from sit in
// one settings record behind Mutex_; the worker copies it under the lock before each image, so one
// image never mixes old and new values. The worker ends with the art: the destructor stops and joins
// it (at most one image's drawing), and it never touches the receiver itself.

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "presentation/curveart/NorvaneCurveArtRender.h"
#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class TNorvaneSvgBackgroundArt final : public INorvanePresentationStyle {
 public:
  // Called on the receiver's thread with each finished image (pixels, device scale 1).
  using ImageHandler = std::function<void(const QImage&)>;

  // The "Flow" curves and the default colours; starts the worker unless Mode is None (then no
  // thread runs and tests draw with RenderNow). Receiver must outlive the art: its owner.
  enum class Worker { Start, None };
  TNorvaneSvgBackgroundArt(QObject* Receiver, ImageHandler OnImage, Worker Mode = Worker::Start);
  ~TNorvaneSvgBackgroundArt() override;
  TNorvaneSvgBackgroundArt(const TNorvaneSvgBackgroundArt&) = delete;
  TNorvaneSvgBackgroundArt& operator=(const TNorvaneSvgBackgroundArt&) = delete;

  // Reads LineColor, the three gradient colours and the style's "BlendMode" (for the lines of a
  // style whose ground is light; a curve definition's own blend mode goes first, Plus when neither
  // names one). Does not redraw.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvaneSvgBackgroundArt"); }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override { StyleClass_ = StyleClass; }
  void SetTextScale(float) override {}

  // Reads a curve definition ("StartPath", "EndPath", the counts, "UseFilter", "BlurRadius",
  // "BlendMode", "LineThickness", "DashDef", ...) and turns picture mode off. Members that are
  // missing keep their defaults; path texts that do not parse keep the current path, and an empty
  // blend mode keeps the one an earlier definition gave. Does not redraw.
  void ApplyPresentationSvgArtDef(const QJsonObject& CurveDef, const QJsonObject& GlobalDefines);

  // Takes the picture of FileName (read by ReadPresentationBackgroundImage, under its bounds) and
  // turns picture mode on. A file that gives no picture changes nothing and gives false. Does not
  // redraw.
  bool SelectAndUseBGImageFile(const QString& FileName);
  // The same for a picture already read from FileName (on another thread); a null one gives false.
  bool UsePicture(const QString& FileName, const QImage& Picture);

  // Stores the target size (points) and display scale, recomputes the interpolation count and wakes
  // the worker.
  void UpdateImage(double Width, double Height, double Scale);

  // A copy of the fields the next image is drawn from.
  TNorvaneCurveArtSettings Settings() const;
  // Draws the image for the current size on the calling thread, as the worker would.
  QImage RenderNow() const;
  bool IsPictureMode() const;
  QString PictureFile() const;

 private:
  void Run();
  // The definition's blend mode, else the style's, else Plus. Caller holds Mutex_.
  TNorvaneBlendMode EffectiveBlendMode() const;

  // Outlives the art (its owner); read by the worker.
  QObject* const Receiver_;
  ImageHandler OnImage_;
  QString StyleClass_;

  // Guards everything below up to Stop_; taken by the main thread and the worker.
  mutable std::mutex Mutex_;
  std::condition_variable Wake_;
  TNorvaneCurveArtSettings Settings_;
  std::optional<TNorvaneBlendMode> DefBlendMode_;
  std::optional<TNorvaneBlendMode> StyleBlendMode_;
  double Width_ = 0;
  double Height_ = 0;
  double Scale_ = 1;
  bool Signalled_ = false;
  std::atomic<bool> Stop_{false};
  std::thread Worker_;
};

}  // namespace quillon
