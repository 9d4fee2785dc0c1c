/*
 * Finds numbered SVG resources by list name and serves them as icons or pixmaps, or counts them;
 * only the icons are cached.
 */
#include "widgets/TNorvaneIconStore.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quillon {
namespace {

QString PathOf(const QString& list, int index) {
  return QStringLiteral(":/widgets/iconstore/%1/%2.svg").arg(list).arg(index);
}

}  // namespace

TNorvaneIconStore& TNorvaneIconStore::Instance() {
  static TNorvaneIconStore store;
  return store;
}

QIcon TNorvaneIconStore::Icon(const QString& list, int index) {
  const QString path = PathOf(list, index);
  auto found = Cache.find(path);
  // A missing picture is cached too, as a null icon, so the resource is looked up once per path.
  if (found == Cache.end()) found = Cache.emplace(path, QFile::exists(path) ? QIcon(path) : QIcon()).first;
  return found->second;
}

QPixmap TNorvaneIconStore::Pixmap(const QString& list, int index, QSize size, qreal devicePixelRatio) {
  QSvgRenderer renderer(PathOf(list, index));
  if (!renderer.isValid()) return {};
  // Size 16 x 16 at ratio 2 gives 32 x 32 real pixels, which the ratio set below shows as 16 x 16
  // again.
  QPixmap pixmap(size * devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

int TNorvaneIconStore::Count(const QString& list) const {
  // Counts up from 0 to the first gap: with pictures 0, 1 and 3 the result is 2.
  int count = 0;
  while (QFile::exists(PathOf(list, count))) ++count;
  return count;
}

}  // namespace quillon
