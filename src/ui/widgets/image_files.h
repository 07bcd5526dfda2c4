#pragma once
// Pictures read from files (the program's icon, the about box's logo). Qt's own loading asks
// every image plugin about a file before its built-in formats, which loads them all and costs the
// start milliseconds; here the format the file's suffix names is tried first, alone.

#include <QImage>
#include <QString>

namespace ui {

// The picture, or a null image when the file cannot be read as one.
QImage ReadImageFile(const QString& path);

}  // namespace ui
