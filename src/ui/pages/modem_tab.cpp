// "Modem": the unit's addresses, its serial-line controls, encryption and security buttons
// ("General"), and its four stored numbers ("Routing").
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

#include "model/unit/unit_tables.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"
#include "ui/widgets/text_controls.h"

namespace ui::page {
namespace {

// Captions, edit names and button names are read in parallel by BuildRoutingPage with the same
// index 0 to 3, so all three arrays must keep four entries in the same order.
constexpr const char* kStoredNumberCaptions[] = {"0.", "1.", "2.", "3."};
constexpr const char* kStoredNumberEdits[] = {"Edit_StoredNumber0", "Edit_StoredNumber1",
                                              "Edit_StoredNumber2", "Edit_StoredNumber3"};
constexpr const char* kStoredNumberButtons[] = {"Button_StoredNumber0", "Button_StoredNumber1",
                                                "Button_StoredNumber2", "Button_StoredNumber3"};
// Six items, so the combo's index runs 0 to 5; its binding row in page_bindings stores that index
// unchanged into Option_K with the range 0 to 5.
constexpr const char* kBreakSignalItems[] = {"\\K0", "\\K1", "\\K2", "\\K3", "\\K4", "\\K5"};

// The combo and its label sit in one margin-free panel so the pair can be placed as a single
// widget spanning three grid columns; both the panel and the combo are kept in the controls so
// other code can reach them.
QWidget* BuildEncryptionPanel(QWidget* page, GeneralControls& g) {
  auto* panel = new QWidget(page);
  panel->setObjectName("Panel_Encryption");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  g.ComboBox_Encryption = MakeComboOf(panel, "ComboBox_Encryption", kEncryptionItems);
  row->addWidget(NameByLabel(MakeLabel(panel, kEncryption), g.ComboBox_Encryption));
  row->addWidget(g.ComboBox_Encryption);
  g.Panel_Encryption = panel;
  return panel;
}

// The row is returned without a parent; the caller's addLayout takes it over. The closing stretch
// keeps the three buttons packed to the left.
QHBoxLayout* BuildSecurityButtons(QWidget* page, GeneralControls& g) {
  g.Button_AESKey = MakeButton(page, "Button_AESKey", kAESKey);
  g.Button_SystemSting = MakeButton(page, "Button_SystemSting", kSystemString);
  g.Button_SetPassword = MakeButton(page, "Button_SetPassword", kSetPassword);
  auto* row = new QHBoxLayout;
  row->addWidget(g.Button_AESKey);
  row->addWidget(g.Button_SystemSting);
  row->addWidget(g.Button_SetPassword);
  row->addStretch();
  return row;
}

}  // namespace

// MakeTabPage hands back the page's grid through its second argument. Column 0 holds the captions,
// 1 the spins, 2 the unit texts, 3 an empty gap of at least 20 pixels, and 4 the serial-line
// combos spanning the first four rows.
QWidget* BuildGeneralPage(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_General", grid);
  GeneralControls& g = c.general;
  // Unlike the other spins, the system address spin and its label are kept in the controls. Its
  // binding shows S24 and S25 as one number from 0 to 65535.
  g.SpinEdit_SystemAddress = MakeBoundSpin(page, "SpinEdit_SystemAddress");
  g.Label_SystemAddress =
      NameByLabel(MakeLabel(page, kSystemAddress, "Label_SystemAddress"), g.SpinEdit_SystemAddress);
  grid->addWidget(g.Label_SystemAddress, 0, 0);
  grid->addWidget(g.SpinEdit_SystemAddress, 0, 1);
  grid->addWidget(MakeLabel(page, kS24S25), 0, 2);
  AddGridRow(grid, 1, page, kUnitAddress, MakeBoundSpin(page, "SpinEdit_UnitAddress"), kATU);
  // This spin and "SpinEdit_InactivityTimeout" are bound to the same InactivityTimeout field, so
  // both show the same value.
  AddGridRow(grid, 2, page, kInactivityTimeout,
             MakeBoundSpin(page, "SpinEdit_InactivityTimeout2"), kSecondsT);

  // The four serial-line rows get a grid of their own so their captions and combos align apart
  // from the address rows.
  auto* lines = new QGridLayout;
  AddGridRow(lines, 0, page, kDCD, MakeComboOf(page, "ComboBox_DCD", model::kDCDControls));
  AddGridRow(lines, 1, page, kDTR, MakeComboOf(page, "ComboBox_DTR", model::kDTRControls));
  g.ComboBox_CRC = MakeComboOf(page, "ComboBox_CRC", model::kCRCChecks);
  AddGridRow(lines, 2, page, kCRC, g.ComboBox_CRC);
  g.ComboBox_BreakSignalHandling =
      MakeComboOf(page, "ComboBox_BreakSignalHandling", std::span(kBreakSignalItems));
  g.Label_BreakSignalHandling = NameByLabel(
      MakeLabel(page, kBreakSignalHandling, "Label_BreakSignalHandling"),
      g.ComboBox_BreakSignalHandling);
  lines->addWidget(g.Label_BreakSignalHandling, 3, 0);
  lines->addWidget(g.ComboBox_BreakSignalHandling, 3, 1);
  // The combo keeps its binding row while hidden.
  g.ComboBox_BreakSignalHandling->setVisible(false);  // development only
  g.Label_BreakSignalHandling->setVisible(false);
  // The nested grid starts at row 0 of column 4 and spans four rows, beside the address, unit and
  // timeout rows and the encryption panel.
  grid->addLayout(lines, 0, 4, 4, 1);
  grid->setColumnMinimumWidth(3, 20);

  // The encryption panel and both check boxes span columns 0 to 2. The security buttons below them
  // span all five columns.
  grid->addWidget(BuildEncryptionPanel(page, g), 3, 0, 1, 3);
  grid->addWidget(MakeCheck(page, "CheckBox_AllowRemoteAccess", kRemoteAccess), 4, 0, 1, 3);
  grid->addWidget(MakeCheck(page, "CheckBox_AbortConnectionControl", kAbortConnection), 5, 0,
                  1, 3);
  grid->addLayout(BuildSecurityButtons(page, g), 6, 0, 1, 5);
  return page;
}

// Row 0 holds the heading and rows 1 to 4 the four stored numbers. Each row has a caption, an edit
// bound to &Z0 to &Z3, and a "..." button.
QWidget* BuildRoutingPage(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_Routing", grid);
  RoutingControls& r = c.routing;
  grid->addWidget(MakeLabel(page, kStoredNumbers), 0, 0, 1, 3);
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(kStoredNumberEdits[i]);
    edit->setMinimumWidth(250);
    r.storedNumberEdits[i] = edit;
    r.storedNumberButtons[i] = MakeButton(page, kStoredNumberButtons[i], kEllipsis);
    // The 30-pixel cap keeps the "..." button narrow beside the 250-pixel edit.
    r.storedNumberButtons[i]->setMaximumWidth(30);
    // The caption beside each ("0.") says little on its own: the name says which number it is.
    const QString name = PageText(kStoredNumber) + u' ' + QString::number(i);
    edit->setAccessibleName(name);
    // The button is named from the same text as its edit, so both say which stored number they
    // serve.
    NamePathButton(r.storedNumberButtons[i], name);
    grid->addWidget(MakeLabel(page, kStoredNumberCaptions[i]), i + 1, 0);
    grid->addWidget(edit, i + 1, 1);
    grid->addWidget(r.storedNumberButtons[i], i + 1, 2);
  }
  // The button sits in row 5, under the edits' column, and is hidden.
  r.Button_RoutingPaths = MakeButton(page, "Button_RoutingPaths", kOPRPaths);
  r.Button_RoutingPaths->setVisible(false);  // development only
  grid->addWidget(r.Button_RoutingPaths, 5, 1, Qt::AlignLeft);
  // Column 3 is empty and takes all spare width, so the caption, edit and button columns stay
  // packed at the left.
  grid->setColumnStretch(3, 1);
  return page;
}

// The tab has no parent, so its caller takes it over. The builders fill the page controls as they
// go, and the General page is the first tab, index 0.
QWidget* BuildModemTab(PageControls& c) {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_Modem");
  auto* details = new QTabWidget(tab);
  details->setObjectName("PageControl_ModemDetails");
  details->addTab(BuildGeneralPage(c), PageText(kTabGeneral));
  details->addTab(BuildRoutingPage(c), PageText(kTabRouting));
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(details);
  c.PageControl_ModemDetails = details;
  c.TabSheet_Modem = tab;
  return tab;
}

}  // namespace ui::page
