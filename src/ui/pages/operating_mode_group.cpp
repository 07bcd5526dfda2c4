// "Operating Mode": the six mode buttons in their groups "Unacknowledged Mode", "Acknowledged
// Mode" and "Optimal Path Routing" (with the host protocol), exclusive across the groups.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/operating_modes.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"

namespace ui::page {
namespace {

// Each box's name must equal the group field of the kModeButtons rows that go into it, because the
// buttons find their box by that objectName.
struct ModeGroupInfo {
  const char* name;
  const char* title;
};
constexpr ModeGroupInfo kModeGroups[] = {{"GroupBox_UnAckMode", kUnacknowledgedMode},
                                         {"GroupBox_AckMode", kAcknowledgedMode},
                                         {"GroupBox_HostProtMode", kOptimalPathRouting}};

}  // namespace

// Three boxes sit side by side, each with its own vertical layout. Every mode button is placed by
// its table row, and the protocol combo goes into the last box.
QGroupBox* BuildOperatingModeGroup(PageControls& c, const std::vector<std::string>& protocols) {
  OperatingModeControls& m = c.mode;
  m.group = MakeGroup(nullptr, "GroupBox_OperatingMode", kOperatingMode);
  auto* row = new QHBoxLayout(m.group);
  std::vector<QGroupBox*> groups;
  for (const ModeGroupInfo& info : kModeGroups) {
    QGroupBox* group = MakeGroup(m.group, info.name, info.title);
    // The layout is created with the box as parent, which makes it the box's layout(); the buttons
    // and combo are added through that later.
    new QVBoxLayout(group);
    row->addWidget(group, 0, Qt::AlignTop);
    groups.push_back(group);
  }
  // The last entry of kModeGroups is the host-protocol box.
  m.GroupBox_HostProtMode = groups.back();
  // A single button group spans all three boxes, so checking a button in one box unchecks those in
  // the others. Each button's id is its ModeButton value, which maps a checked id back to the
  // enum.
  m.buttonGroup = new QButtonGroup(m.group);
  m.buttonGroup->setObjectName("ButtonGroup_OperatingMode");
  for (const ModeButtonInfo& info : kModeButtons) {
    QGroupBox* group = m.group->findChild<QGroupBox*>(QString::fromUtf8(info.group));
    auto* button = new QRadioButton(PageText(info.caption.data()), group);
    button->setObjectName(QString::fromUtf8(info.control));
    group->layout()->addWidget(button);
    m.buttonGroup->addButton(button, static_cast<int>(info.button));
    // m.buttons is indexed by the same enum value as the button group's ids.
    m.buttons[static_cast<std::size_t>(info.button)] = button;
  }
  m.ComboBox_ProtocolSelection = MakeComboOf(m.GroupBox_HostProtMode,
                                             "ComboBox_ProtocolSelection", protocols);
  m.ComboBox_ProtocolSelection->setAccessibleName(PageText(kProtocolSelection));
  m.GroupBox_HostProtMode->layout()->addWidget(m.ComboBox_ProtocolSelection);
  // With no protocols the whole "Optimal Path Routing" box, "OPR Mode" included, is hidden.
  // Otherwise the first protocol is preselected.
  if (protocols.empty()) m.GroupBox_HostProtMode->setVisible(false);
  else m.ComboBox_ProtocolSelection->setCurrentIndex(0);
  return m.group;
}

}  // namespace ui::page
