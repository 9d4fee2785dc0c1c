#pragma once

// The picture buttons of the board canvas and its plus menu: an authored SVG drawn into the
// button's rectangle (":/views/board/icons/<name>.svg"). A picture that is not there draws nothing
// and logs nothing, so a button without its picture is an empty, still clickable area. Icon-only,
// so the hint text is also the accessible name. The tag (the dynamic property "tag") tells the
// handlers which button it is. The second press of a double click gives doubleClicked, not a
// second clicked. Main thread only.

#include <QAbstractButton>

#include <memory>

class QSvgRenderer;

namespace quillon {

class TZephraIconButton final : public QAbstractButton {
  Q_OBJECT

 public:
  // IconName: the picture's name without folder and ".svg"; Size: the button's fixed size.
  TZephraIconButton(const QString& IconName, QSize Size, const QString& Hint, int Tag, QWidget* Parent);
  ~TZephraIconButton() override;

  int Tag() const;
  const QString& Hint() const { return hint_; }
  // Whether the picture was found.
  bool HasPicture() const { return renderer_ != nullptr; }

  QSize sizeHint() const override { return size_; }

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

 private:
  QSize size_;
  QString hint_;
  std::unique_ptr<QSvgRenderer> renderer_;
};

// The resource path of a board icon.
QString ZephraBoardIconPath(const QString& IconName);

}  // namespace quillon
