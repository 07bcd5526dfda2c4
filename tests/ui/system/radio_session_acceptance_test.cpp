// An over-radio session against the fake modem with a remote unit: started along a connection's
// path, the remote page read through it, ended by Disconnect, by choosing another node and by a
// lost radio link; a wrong modem on the cable and a remote that does not answer start none.
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "../pages/page_services.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/modem_page.h"
#include "ui/system/radio_session.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using model::TConnectionChannel;
using uitest::ModalScript;

// The port the fake modem is advertised on and each page's own link uses.
constexpr int kPort = 3;
// The remote's address; Connect dials it as the path's first hop, seen as "ATD12\r" in the modem
// transcript.
constexpr int kRemoteAddress = 12;

// The tree and main window as the session sees them: three nodes, and what was shown.
struct RecordingTree : ui::RadioSessionTree {
  QWidget* DialogParent() override { return nullptr; }
  void SelectNode(QTreeWidgetItem* node, bool) override { selected = node; }
  void ShowPage(ui::TFrame_Modem& page) override { shown = &page; }
  void Repaint() override {}
  void RemoteConnected() override { ++connected; }
  void RemoteDisconnected() override { ++disconnected; }

  QTreeWidgetItem* selected = nullptr;
  ui::TFrame_Modem* shown = nullptr;
  int connected = 0;
  int disconnected = 0;
};

class RadioSessionOnFakeModem : public ::testing::Test {
 protected:
  RadioSessionOnFakeModem() {
    modem.edit([](testsupport::RadioNetwork& n) { n.addRemote(kRemoteAddress); });
    // Both pages are set up alike: out of system mode, advanced access on, own link on port 3,
    // config-port channel and a new configuration; only their names differ.
    for (ui::TFrame_Modem* page : {&local, &remote}) {
      page->SetSystemMode(false);
      page->SetAdvancedAccess(true);
      page->Unit().OwnLink->CommPort = kPort;
      page->SetConfigChannel(TConnectionChannel::ConfigPort);
      page->NewConfiguration();
    }
    local.Unit().Name = "Unit_1";
    remote.Unit().Name = "Unit_2";
  }

  // Builds a connection from the fixture's nodes and pages with a path whose first hop is
  // destination; kRemoteAddress + 1 gives a path to an address the fake network has no remote at.
  ui::SessionConnection Connection(int destination) {
    model::TRoutingPath path;
    path[0] = destination;
    return {&connectionNode, &localNode, &local, &remoteNode, &remote, path};
  }
  // Reads the local unit over the cable with no dialog scripted; Finished then checks that none
  // was left pending.
  bool ReadLocal() {
    ModalScript script;
    const bool ok = local.ReadUnit(false);
    EXPECT_TRUE(script.Finished());
    return ok;
  }
  QString Panel(ui::TFrame_Modem& page, const char* name) {
    return page.findChild<QLabel*>(name)->text();
  }
  // Counts how many times the exact line was sent to the modem.
  int Sent(const std::string& line) { return modem.transcript().count(line); }
  // Starts a session on the connection to the remote unit, which must start.
  void Start() {
    ASSERT_TRUE(ReadLocal());
    ModalScript script;
    ASSERT_TRUE(session.Connect(Connection(kRemoteAddress)));
    ASSERT_TRUE(script.Finished());
  }

  // Declared in build order: the modem and port variable before the pages that use port 3, and the
  // recording tree before the session built on it.
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  ui::QtUnitHost host;
  uitest::PageServices services{host};
  ui::TFrame_Modem local{services.services};
  ui::TFrame_Modem remote{services.services};
  QTreeWidgetItem localNode, remoteNode, connectionNode, rootNode;
  RecordingTree tree;
  ui::RadioSession session{tree};
};

TEST_F(RadioSessionOnFakeModem, ASessionReachesTheRemoteUnitAndDisconnectEndsIt) {
  Start();
  EXPECT_TRUE(session.Active());
  // At least one dial to address 12 was sent.
  EXPECT_GE(Sent("ATD12\r"), 1);
  EXPECT_EQ(tree.shown, &remote);
  EXPECT_EQ(tree.selected, &connectionNode);
  EXPECT_EQ(tree.connected, 1);
  // The remote unit is reached through the local one while the session runs.
  EXPECT_EQ(remote.Unit().ViaUnit, &local.Unit());
  EXPECT_EQ(Panel(remote, "Panel_ConfigChannel"), "Over Radio");
  // The session holds the nodes and pages of its own connection but not the root node.
  EXPECT_TRUE(session.HoldsNode(&remoteNode));
  EXPECT_TRUE(session.HoldsPage(&local));
  EXPECT_FALSE(session.HoldsNode(&rootNode));

  ModalScript script;
  ASSERT_TRUE(remote.ReadUnit(false));
  EXPECT_TRUE(script.Finished());
  // The remote's serial number and address come back through the radio session.
  EXPECT_EQ(Panel(remote, "Panel_DeviceSerialNumber"), " SN: 10000000012");
  EXPECT_EQ(remote.Unit().Edited.Configuration.UnitAddress, kRemoteAddress);

  EXPECT_TRUE(session.Disconnect(true));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(tree.disconnected, 1);
  // Ending the session selects the local node again, and both pages return to the config port.
  EXPECT_EQ(tree.selected, &localNode);
  EXPECT_EQ(remote.Unit().ViaUnit, nullptr);
  EXPECT_EQ(Panel(remote, "Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(Panel(local, "Panel_ConfigChannel"), "Config Port");
  EXPECT_FALSE(session.HoldsPage(&local));
}

TEST_F(RadioSessionOnFakeModem, ChoosingAnotherNodeAsksAndYesShowsThatNode) {
  Start();
  // The session's own connection asks nothing.
  EXPECT_FALSE(session.LeaveForNode(&connectionNode));

  ModalScript script;
  script.Message("Currently configuring over the radio\r\n\r\nWould you like to disconnect ?",
                 MessageAnswer::No, MessageKind::Information);
  // No keeps the session, returns false, and leaves the connection node selected.
  EXPECT_FALSE(session.LeaveForNode(&rootNode));
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(session.Active());
  EXPECT_EQ(tree.selected, &connectionNode);

  script.Message("Currently configuring over the radio\r\n\r\nWould you like to disconnect ?",
                 MessageAnswer::Yes, MessageKind::Information);
  // Yes ends the session and selects the node chosen.
  EXPECT_TRUE(session.LeaveForNode(&rootNode));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(tree.selected, &rootNode);
}

TEST_F(RadioSessionOnFakeModem, AnotherModemOnTheCableStartsNoSession) {
  ASSERT_TRUE(ReadLocal());
  // The stored serial is changed after the read, so it no longer matches the modem on the cable;
  // the transcript is cleared so that the dial count below covers only Connect.
  local.Unit().StoredIdentity.SerialNumber = 1111111111;
  modem.transcript().clear();
  ModalScript script;
  script.Message(
      "The active configuration is not the one for the currently connected modem!\r\n\r\n"
      "Active configuration serial number:1111111111\r\n"
      "Connected unit serial number:      1234567890",
      MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(session.Connect(Connection(kRemoteAddress)));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(session.Active());
  // The mismatch stops Connect before any dial.
  EXPECT_EQ(Sent("ATD12\r"), 0);
  EXPECT_EQ(Panel(remote, "Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(remote.Unit().ViaUnit, nullptr);
  EXPECT_EQ(tree.connected, 0);
}

TEST_F(RadioSessionOnFakeModem, ARemoteThatDoesNotAnswerStartsNoSession) {
  ASSERT_TRUE(ReadLocal());
  ModalScript script;
  script.Message("Error Connecting to remote unit", MessageAnswer::Ok, MessageKind::Error);
  // The path leads to address 13, where the fake network has no remote, so the connect error is
  // shown.
  EXPECT_FALSE(session.Connect(Connection(kRemoteAddress + 1)));
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(session.Active());
  EXPECT_EQ(Panel(remote, "Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(tree.connected, 0);
}

// The radio link drops: the modem on the cable answers the remote unit's identification for
// itself, without the prefix. When it is the local unit the session ends without a word; another
// modem is named and the session stays; without the comparison (statistics) none is named.
TEST_F(RadioSessionOnFakeModem, ALostLinkEndsTheSessionWhenTheLocalUnitAnswers) {
  const char* const kInitiator =
      "The modem that was used to initiate the configuration over the radio (Unit_1)\r\n"
      " has Serial Number [01234567890]\r\n\r\nPlease reconnected this modem";
  const std::string kError = "Over Radio Configuration Error\r\n";
  struct Case {
    const char* name;
    const char* cableSerial;
    bool compare;
    std::string message;  // none: the session ends
  };
  // An empty message means the session ends with no dialog; otherwise it stays and the message is
  // shown.
  const Case cases[] = {
      {"the_local_unit", "01234567890", true, ""},
      {"another_modem", "05555555555", true,
       kError + "The locally connected modem has serial number 05555555555\r\n" + kInitiator},
      {"no_comparison", "01234567890", false, kError + kInitiator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round first gives the cable modem the local unit's serial, so Start's read and identity
    // check pass.
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "01234567890"; });
    Start();
    modem.dropLinkAfter(0);
    // After the link is set to drop, the cable modem's serial takes the case's value before the
    // remote is checked.
    modem.editLocal([&](testsupport::FakeUnit& unit) { unit.identity.serialNumber = c.cableSerial; });
    EXPECT_FALSE(remote.CheckUnitLink());
    // CheckUnitLink fails and records that an answer without the prefix came back.
    EXPECT_TRUE(remote.Unit().PlainAnswerSeen);

    ModalScript script;
    if (!c.message.empty()) script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    session.ReportLocalModemMismatch(c.compare);
    EXPECT_TRUE(script.Finished());
    // The session is still active after the report exactly when a message was shown.
    EXPECT_EQ(session.Active(), !c.message.empty());
    if (session.Active()) {
      // A session still active is ended so the next round's Start begins without one.
      session.End();
    } else {
      EXPECT_EQ(tree.selected, &localNode);
      EXPECT_EQ(remote.Unit().ViaUnit, nullptr);
    }
  }
}

}  // namespace
