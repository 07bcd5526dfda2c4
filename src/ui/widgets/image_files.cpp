#include "ui/widgets/image_files.h"

#include <QFileInfo>
#include <QImageReader>

namespace ui {

QImage ReadImageFile(const QString& path) {
  QImageReader bySuffix(path, QFileInfo(path).suffix().toLower().toLatin1());
  bySuffix.setAutoDetectImageFormat(false);
  QImage image = bySuffix.read();
  if (!image.isNull() || !QFileInfo::exists(path)) return image;
  // A suffix that is no format's name, or names the wrong one: let Qt look at the content.
  QImageReader byContent(path);
  byContent.setDecideFormatFromContent(true);
  return byContent.read();
}

}  // namespace ui
