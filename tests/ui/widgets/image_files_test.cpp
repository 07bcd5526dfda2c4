/*
 * Checks that image loading falls back from the file suffix to the file's content.
 */
#include "ui/widgets/image_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

TEST(ImageFiles, ReadsByTheSuffixThenByTheContent) {
  testsupport::TempDir folder;
  QImage picture(8, 6, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // Saves the same 8×6 picture under the given name in an explicit format, so that name and
  // content can disagree.
  const auto save = [&](const char* name, const char* format) {
    const QString path = QString::fromStdString((folder.path() / name).string());
    EXPECT_TRUE(picture.save(path, format));
    return path;
  };
  struct Case {
    const char* name;
    QString path;
    bool readable;
  };
  // PNG data loads whatever the suffix, even with none. A text file named .png and a missing file
  // both give an empty image of size 0×0.
  const Case cases[] = {
      {"png_by_its_suffix", save("icon.png", "PNG"), true},
      {"png_under_a_wrong_suffix", save("icon.bmp", "PNG"), true},
      {"png_without_suffix", save("icon", "PNG"), true},
      {"text_named_png", QString::fromStdString(folder.write("fake.png", "[WIN]\n").string()),
       false},
      {"missing_file", QString::fromStdString((folder.path() / "gone.png").string()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage read = ui::ReadImageFile(c.path);
    EXPECT_EQ(read.size(), c.readable ? QSize(8, 6) : QSize(0, 0));
  }
}

}  // namespace
