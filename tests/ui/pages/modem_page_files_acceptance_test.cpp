// The modem page's unit files against the fake modem: a unit saved, replaced by New and opened
// again comes back whole; a file that cannot be taken or a save that cannot be written changes
// nothing; a stored number that does not parse stops every save and write.
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "files/xml_config_document.h"
#include "modal_script.h"
#include "page_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::PageOnFakeModem;

// Save As, New, Open, Save: the file holds the unit, comes back whole and is written again with
// the same bytes but the date.
TEST_F(PageOnFakeModem, UnitFileRoundTrip) {
  SetFake({{"&U", 5}});
  ASSERT_TRUE(Read());
  const QString file = QString::fromStdString((folder.path() / "u").string());
  {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(file));
    ASSERT_TRUE(page.SaveConfigFileAs());
    EXPECT_TRUE(script.Finished());
  }
  const std::string saved = folder.read("u.762");
  EXPECT_NE(saved.find("<_762RMConfig"), std::string::npos);
  EXPECT_NE(saved.find("SerialNumber=\"1234567890\""), std::string::npos);
  EXPECT_NE(saved.find("&amp;U5"), std::string::npos);
  EXPECT_EQ(page.GetFileTitle(), file.toStdString() + ".762 [01234567890]");
  EXPECT_EQ(Panel("Panel_FileStatus"), "Saved");
  EXPECT_EQ(page.State(), (ui::page::PageState{false, true, false, false}));

  {
    ModalScript script;
    script.Message("This will over write the existing data", MessageAnswer::Ok,
                   MessageKind::Warning);
    page.ResetToDefaults();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page.State(), ui::page::PageState{});
  EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 0);
  EXPECT_EQ(edited().UnitAddress, 1);
  EXPECT_EQ(page.GetFileTitle(), "");
  {
    ModalScript script;
    script.Dialog("OpenDialog", uitest::ChooseFile(file + ".762"));
    ASSERT_TRUE(page.OpenConfigFile(false, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 5);
  EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 1234567890);
  EXPECT_EQ(Panel("Panel_FileStatus"), "Loaded");
  EXPECT_EQ(page.State(), (ui::page::PageState{false, true, false, false}));

  std::filesystem::remove(folder.path() / "u.762");
  ModalScript script;
  ASSERT_TRUE(page.SaveConfigFile());
  EXPECT_TRUE(script.Finished());
  const std::regex date("Date=\"[^\"]*\"");
  EXPECT_EQ(std::regex_replace(folder.read("u.762"), date, ""),
            std::regex_replace(saved, date, ""));
}

// A file that cannot be taken changes nothing, its name included: Save still writes the file the
// page came from.
TEST_F(PageOnFakeModem, AFailedLoadKeepsThePageAndItsFile) {
  ASSERT_TRUE(Read());
  const std::string good = (folder.path() / "good.762").string();
  ASSERT_TRUE(page.SaveToFile(good));
  const std::filesystem::path notXml = folder.write("bad.762", "this is not XML");
  const std::filesystem::path otherRoot =
      folder.write("other.762", "<?xml version=\"1.0\"?>\n<Other><Details/><Units/></Other>\n");
  const std::filesystem::path otherUnit = folder.write(
      "unit.762",
      std::regex_replace(folder.read("good.762"), std::regex("1234567890"), "9999999999"));
  Type("SpinEdit_UnitAddress", "9");

  std::string parseError;
  files::TXMLConfigDocument().LoadFromFile(notXml, parseError);
  struct Case {
    std::filesystem::path file;
    bool checkSerial;
    std::string message;
  };
  const Case cases[] = {
      {notXml, false, "Error Opening File: " + parseError},
      {otherRoot, false,
       "'" + otherRoot.string() + "' is not a 762RM Configuration System Utility configuration file"},
      {otherUnit, true, "Configuration File is for a different Unit\n\nSerial number: 9999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.LoadConfigFile(c.checkSerial, true, c.file.string()));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(edited().UnitAddress, 9);
    EXPECT_EQ(page.Document().FileName, good);
  }
  // A save that cannot be written says so and leaves the page's state and name as they were.
  const std::string nowhere = (folder.path() / "no" / "such" / "x.762").string();
  std::string cause;
  files::TXMLConfigDocument().SaveUnitFile(nowhere, page.Unit(), cause);
  const ui::page::PageState state = page.State();
  {
    ModalScript script;
    script.Message("Error saving configuration file\n\n" + cause, MessageAnswer::Ok,
                   MessageKind::Error);
    EXPECT_FALSE(page.SaveToFile(nowhere));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page.State(), state);
  EXPECT_EQ(page.Document().FileName, good);

  ModalScript script;
  ASSERT_TRUE(page.SaveConfigFile());
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(folder.read("good.762").find("&amp;U9"), std::string::npos);
  EXPECT_EQ(folder.read("bad.762"), "this is not XML");
}

// A stored number that does not parse stops every save and write before anything happens.
TEST_F(PageOnFakeModem, BlockedSaveAndWrite) {
  ASSERT_TRUE(Read());
  const std::string file = (folder.path() / "f.762").string();
  ASSERT_TRUE(page.SaveToFile(file));
  const std::string before = folder.read("f.762");
  Type("SpinEdit_UnitAddress", "9");
  uitest::TypeInto(&page, "Edit_Z1", "3;4");
  ModalScript script;  // no dialog, no box
  EXPECT_FALSE(page.WriteUnit(false, true, true));
  EXPECT_FALSE(page.SaveConfigFile());
  EXPECT_FALSE(page.SaveConfigFileAs());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(modem.transcript().commandLines().empty());
  EXPECT_EQ(folder.read("f.762"), before);
  EXPECT_EQ(FakeSetting("&U"), 1);
}

}  // namespace
