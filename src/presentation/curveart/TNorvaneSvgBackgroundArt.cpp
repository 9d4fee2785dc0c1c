/*
 * Holds the settings a still background is drawn from and renders them to images on a worker
 * thread. Styles, curve definitions and pictures are stored under Mutex_ without drawing anything.
 * UpdateImage then stores the size, raises Signalled_ and wakes Run, which copies the settings,
 * draws with the lock released and queues the image to the receiver. A caller that changes
 * settings therefore has to follow with UpdateImage for the change to show at an unchanged size.
 */
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"

#include <QMetaObject>

#include <chrono>

#include "core/FormatSettings.h"
#include "presentation/curveart/PresentationBackgroundImageFile.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

constexpr char kFlowStartPath[] = "M0,82 c15,10 -12,-92 40,-25 s-19,20 29,26 s18,-10 31,-58";
constexpr char kFlowEndPath[] = "M0,36 c20,10 30,-20 40,-30 s20,20 30,47 s10,-10 30,-1";

// Takes the first byte only, and by way of unsigned char, so that a byte above 127 is not
// sign-extended into another character.
QChar UserDecimalSeparator() {
  const std::string& Separator = GetFormatSettings()->decimalSeparator;
  return Separator.empty() ? QChar(u'.') : QChar(static_cast<char16_t>(static_cast<unsigned char>(Separator[0])));
}

}  // namespace

TNorvaneSvgBackgroundArt::TNorvaneSvgBackgroundArt(QObject* Receiver, ImageHandler OnImage, Worker Mode)
    : Receiver_(Receiver), OnImage_(std::move(OnImage)) {
  // Both paths are set before the thread starts, so there is a curve to draw even if no definition
  // is ever applied.
  Settings_.StartPath = SvgPathToPainterPath(QString::fromLatin1(kFlowStartPath));
  Settings_.EndPath = SvgPathToPainterPath(QString::fromLatin1(kFlowEndPath));
  // The thread may run at once, so it starts last. Worker_ is also the last member declared, so
  // the mutex, the condition and the fields exist before Run uses them.
  if (Mode == Worker::Start) Worker_ = std::thread([this] { Run(); });
}

TNorvaneSvgBackgroundArt::~TNorvaneSvgBackgroundArt() {
  {
    // Set under the lock although Stop_ is atomic: otherwise the worker could test it, miss the
    // notification and sleep on for up to a second.
    std::lock_guard Lock(Mutex_);
    Stop_ = true;
  }
  Wake_.notify_all();
  // Not joinable when the mode was None, as no thread was started.
  if (Worker_.joinable()) Worker_.join();
}

void TNorvaneSvgBackgroundArt::ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) {
  // Held over all the reads, so the worker gets all the colours of one style together.
  std::lock_guard Lock(Mutex_);
  Settings_.LineColor = ReadStyleColor(QStringLiteral("LineColor"), TypeEntry, GlobalDefines, 0x993840DE);
  Settings_.BGColorTop = ReadStyleColor(QStringLiteral("BGColorTop"), TypeEntry, GlobalDefines, 0xFF000000);
  Settings_.BGColorMid = ReadStyleColor(QStringLiteral("BGColorMid"), TypeEntry, GlobalDefines, 0xFF00066F);
  Settings_.BGColorBottom = ReadStyleColor(QStringLiteral("BGColorBottom"), TypeEntry, GlobalDefines, 0xFF000000);
  // A light ground needs lines that darken it: such a style names its own blend mode.
  const QString Blend = ReadStyleString(QStringLiteral("BlendMode"), TypeEntry, GlobalDefines, {});
  // A style that names no mode clears the previous style's, unlike a curve definition, whose
  // earlier mode stays.
  StyleBlendMode_ = Blend.isEmpty() ? std::nullopt : std::optional(BlendModeFromName(Blend));
  Settings_.BlendMode = EffectiveBlendMode();
}

TNorvaneBlendMode TNorvaneSvgBackgroundArt::EffectiveBlendMode() const {
  if (DefBlendMode_) return *DefBlendMode_;
  return StyleBlendMode_.value_or(TNorvaneBlendMode::Plus);
}

void TNorvaneSvgBackgroundArt::ApplyPresentationSvgArtDef(const QJsonObject& CurveDef, const QJsonObject& GlobalDefines) {
  // Settings() locks Mutex_ itself, and the mutex is not recursive, so this copy must be taken
  // before the lock below. Parsing then holds up no drawing, and no change is lost in between,
  // because the worker only reads Settings_.
  TNorvaneCurveArtSettings Next = Settings();
  auto ReadPath = [&](const QString& Key, QPainterPath& Path) {
    const QString Text = ReadStyleString(Key, CurveDef, GlobalDefines, {});
    if (Text.isEmpty()) return;
    const TSvgPathParseResult Parsed = ParseSvgPathData(Text);
    if (Parsed.Ok()) Path = Parsed.Path;
  };
  ReadPath(QStringLiteral("StartPath"), Next.StartPath);
  ReadPath(QStringLiteral("EndPath"), Next.EndPath);
  // This count lasts until the next UpdateImage, which replaces it with one worked out from the
  // height, the ratio and the two limits.
  Next.InterpolationCount = StyleWholeNumber(ReadStyleNumber(QStringLiteral("InterpolationCount"), CurveDef, 16));
  Next.InterpolationCountMax = StyleWholeNumber(ReadStyleNumber(QStringLiteral("InterpolationCountMax"), CurveDef, 128));
  Next.InterpolationCountMin = StyleWholeNumber(ReadStyleNumber(QStringLiteral("InterpolationCountMin"), CurveDef, 8));
  Next.InterpolationCountRatio =
      StyleSingle(ReadStyleNumber(QStringLiteral("InterpolationCountVHRatio"), CurveDef, 0.071428575));
  Next.UseFilter = ReadStyleBool(QStringLiteral("UseFilter"), CurveDef, true);
  Next.BlurRadius = StyleSingle(ReadStyleNumber(QStringLiteral("BlurRadius"), CurveDef, 6));
  Next.ContrastFactor = StyleSingle(ReadStyleNumber(QStringLiteral("ContrastFactor"), CurveDef, 0.5));
  const QString Blend = ReadStyleString(QStringLiteral("BlendMode"), CurveDef, GlobalDefines, {});
  Next.LineThickness = StyleSingle(ReadStyleNumber(QStringLiteral("LineThickness"), CurveDef, 2));
  const QString Dash = ReadStyleString(QStringLiteral("DashDef"), CurveDef, GlobalDefines, {});
  if (!Dash.isEmpty()) {
    // The dash text is parsed with the line thickness, so LineThickness has to be read first.
    Next.DashIntervals = ParseDashDef(Dash, Next.LineThickness, UserDecimalSeparator());
    Next.DashSum = 0;
    for (const float Interval : Next.DashIntervals) Next.DashSum += Interval;
  }
  Next.PictureMode = false;
  std::lock_guard Lock(Mutex_);
  // An empty blend mode keeps the one a definition gave before.
  if (!Blend.isEmpty()) DefBlendMode_ = BlendModeFromName(Blend);
  Settings_ = std::move(Next);
  // Comes after the move, since the copy carried the blend mode that was in force before
  // DefBlendMode_ was updated.
  Settings_.BlendMode = EffectiveBlendMode();
}

bool TNorvaneSvgBackgroundArt::SelectAndUseBGImageFile(const QString& FileName) {
  // The file is read and decoded before UsePicture takes the lock, so a slow decode does not block
  // the worker.
  return UsePicture(FileName, ReadPresentationBackgroundImage(FileName));
}

bool TNorvaneSvgBackgroundArt::UsePicture(const QString& FileName, const QImage& Picture) {
  if (Picture.isNull()) return false;
  std::lock_guard Lock(Mutex_);
  Settings_.Picture = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Settings_.PictureFile = FileName;
  Settings_.PictureMode = true;
  return true;
}

void TNorvaneSvgBackgroundArt::UpdateImage(double Width, double Height, double Scale) {
  {
    std::lock_guard Lock(Mutex_);
    Width_ = Width;
    Height_ = Height;
    Scale_ = Scale;
    Settings_.InterpolationCount = CurveInterpolationCount(Settings_.InterpolationCountRatio, Height,
                                                           Settings_.InterpolationCountMin,
                                                           Settings_.InterpolationCountMax);
    // Forces an image even when the size is the same, which is how changed settings reach the
    // screen.
    Signalled_ = true;
  }
  Wake_.notify_all();
}

TNorvaneCurveArtSettings TNorvaneSvgBackgroundArt::Settings() const {
  std::lock_guard Lock(Mutex_);
  return Settings_;
}

QImage TNorvaneSvgBackgroundArt::RenderNow() const {
  TNorvaneCurveArtSettings Snapshot;
  QSize Size;
  {
    // Only the copying is locked; the drawing below works on the snapshot.
    std::lock_guard Lock(Mutex_);
    Snapshot = Settings_;
    Size = CurveArtImageSize(Width_, Height_, Scale_);
  }
  return RenderCurveArt(Snapshot, Size);
}

bool TNorvaneSvgBackgroundArt::IsPictureMode() const {
  std::lock_guard Lock(Mutex_);
  return Settings_.PictureMode && !Settings_.Picture.isNull();
}

QString TNorvaneSvgBackgroundArt::PictureFile() const {
  std::lock_guard Lock(Mutex_);
  return Settings_.PictureFile;
}

void TNorvaneSvgBackgroundArt::Run() {
  QSize LastDrawn;
  for (;;) {
    TNorvaneCurveArtSettings Snapshot;
    QSize Size;
    {
      std::unique_lock Lock(Mutex_);
      // Sleeps until asked, the size changes, or the art ends; wakes once a second regardless.
      while (!Stop_ && !Signalled_ && CurveArtImageSize(Width_, Height_, Scale_) == LastDrawn) {
        // The wait releases the lock while asleep, and the loop tests all three conditions again
        // after every wake, so a spurious one draws nothing.
        Wake_.wait_for(Lock, std::chrono::milliseconds(1000));
      }
      if (Stop_) return;
      // Cleared before drawing: a request that arrives meanwhile sets it again and gets its own
      // image, and several such requests share one.
      Signalled_ = false;
      Size = CurveArtImageSize(Width_, Height_, Scale_);
      Snapshot = Settings_;
    }
    // Recorded for an empty size too, so that the loop goes back to sleep instead of spinning on
    // it.
    LastDrawn = Size;
    if (Size.isEmpty()) continue;
    try {
      QImage Image = RenderCurveArt(Snapshot, Size);
      // Read without the lock, which is why Stop_ is atomic. An art that is ending posts no
      // further image.
      if (Stop_) return;
      // The receiver outlives this call (the art ends first, joining here); a queued call still
      // waiting when the receiver goes is dropped with it.
      if (Receiver_) {
        // The closure owns copies of the handler and the image, so it needs nothing of the art
        // when it runs.
        QMetaObject::invokeMethod(
            Receiver_, [Handler = OnImage_, Image = std::move(Image)] { Handler(Image); }, Qt::QueuedConnection);
      }
    } catch (...) {
      // An exception leaving a thread's function would terminate the program; here it ends the
      // worker, which can still be joined.
      return;
    }
  }
}

}  // namespace quillon
