#pragma once

// The pictures of the views, kept as named image lists (TreeViewIcons, DialogIcons, ButtonIcons,
// Report10p, ...): picture n of a list is the SVG resource ":/widgets/iconstore/<list>/<n>.svg".
// Icons scale to any size and stay sharp. A picture a list does not have gives a null icon, so a
// view shows nothing rather than failing. UI thread only.

#include <QIcon>
#include <QString>

#include <map>

namespace quillon {

class TNorvaneIconStore final {
 public:
  static TNorvaneIconStore& Instance();

  // Picture `index` of `list`; null when there is none.
  QIcon Icon(const QString& list, int index);
  QPixmap Pixmap(const QString& list, int index, QSize size, qreal devicePixelRatio = 1);
  // The number of pictures of a list (0 for an unknown list).
  int Count(const QString& list) const;

 private:
  TNorvaneIconStore() = default;
  std::map<QString, QIcon> Cache;
};

}  // namespace quillon
