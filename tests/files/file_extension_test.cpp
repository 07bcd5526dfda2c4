// A file's kind is the whole of its kind's extension at the end of its name, in any letter case:
// a drop or an open takes a file so named, and Save As adds the extension only to a name without
// it, once, also when the INI gives an extension of two suffixes.
#include "files/file_extension.h"

#include <gtest/gtest.h>

namespace {

TEST(FileExtension, TheWholeExtensionAtTheNamesEndInAnyLetterCase) {
  const struct {
    const char* file;
    const char* extension;
    bool has;
    const char* savedAs;
  } cases[] = {
      {"/a/north.762S", ".762S", true, "/a/north.762S"},
      {"/a/north.762s", ".762S", true, "/a/north.762s"},
      {"/a/NORTH.762s", ".762S", true, "/a/NORTH.762s"},
      {"/a/north", ".762S", false, "/a/north.762S"},
      {"/a/mast.762", ".762S", false, "/a/mast.762.762S"},
      {"/a/north.762S", ".762", false, "/a/north.762S.762"},
      {"/a/MAST.762", ".762", true, "/a/MAST.762"},
      {"/a/north.762S.bak", ".762S", false, "/a/north.762S.bak.762S"},
      {"/a/x.762S/north", ".762S", false, "/a/x.762S/north.762S"},
      {"/a/.762S", ".762S", false, "/a/.762S.762S"},
      // An extension of two suffixes, as an INI may give for unit files.
      {"/a/mast.cfg.xml", ".cfg.xml", true, "/a/mast.cfg.xml"},
      {"/a/mast.CFG.Xml", ".cfg.xml", true, "/a/mast.CFG.Xml"},
      {"/a/mast", ".cfg.xml", false, "/a/mast.cfg.xml"},
      {"/a/mast.xml", ".cfg.xml", false, "/a/mast.xml.cfg.xml"},
      {"/a/mast.old.xml", ".cfg.xml", false, "/a/mast.old.xml.cfg.xml"},
      {"/a/mast.cfg.xml.bak", ".cfg.xml", false, "/a/mast.cfg.xml.bak.cfg.xml"},
      // Without an extension configured, nothing is of the kind and nothing is added.
      {"/a/north.762S", "", false, "/a/north.762S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with '" + c.extension + "'");
    EXPECT_EQ(files::HasFileExtension(c.file, c.extension), c.has);
    EXPECT_EQ(files::WithFileExtension(c.file, c.extension), c.savedAs);
  }
}

}  // namespace
