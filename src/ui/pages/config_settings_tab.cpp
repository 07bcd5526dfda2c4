// "Config Settings": how the unit answers commands: echo, quiet, verbose and the extended
// result codes.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"

namespace ui::page {

QWidget* BuildConfigSettingsTab(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_ConfigSettings", grid);
  grid->addWidget(MakeCheck(page, "CheckBox_LocalEcho", kLocalEcho), 0, 0, 1, 2);
  grid->addWidget(MakeCheck(page, "CheckBox_QuietResponse", kQuietResponse), 1, 0, 1, 2);
  grid->addWidget(MakeCheck(page, "CheckBox_Verbose", kVerbose), 2, 0, 1, 2);
  AddGridRow(grid, 3, page, kExtendedResponseCodes,
             MakeComboOf(page, "ComboBox_ExtendedResponseCodes", kExtendedResponseItems));
  c.TabSheet_ConfigSettings = page;
  return page;
}

}  // namespace ui::page
