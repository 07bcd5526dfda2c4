// Serial numbers exchanged between two unit pages: the question, the identities and what each
// page shows afterwards.
#include "ui/system/unit_exchange.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "../pages/page_services.h"
#include "modal_script.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() {
    for (ui::TFrame_Modem* page : {&first, &second}) {
      page->SetSystemMode(true);
      page->NewConfiguration();
      // Clearing the modified flag after the new configuration means any modified state checked
      // later comes from the exchange alone.
      page->ClearModified();
    }
    // Two different serial numbers, 10000000011 and 10000000022, so that a swap shows in both
    // pages.
    first.Unit().StoredIdentity.SerialNumber = 10000000011;
    second.Unit().StoredIdentity.SerialNumber = 10000000022;
  }
  // The named label must exist, since findChild returns null when no child has that name.
  static QString Panel(ui::TFrame_Modem& page, const char* name) {
    return page.findChild<QLabel*>(name)->text();
  }

  // Members are built in declaration order: the host first, then the services made from it, then
  // both pages on those services.
  model::NullUnitHost host;
  uitest::PageServices services{host};
  ui::TFrame_Modem first{services.services};
  ui::TFrame_Modem second{services.services};
};

TEST_F(ExchangeTest, AlikeRadiosAskOnceAndTheIdentitiesSwap) {
  ModalScript script;
  // The same warning is answered twice: Cancel makes the confirmation return false, OK makes it
  // return true.
  script.Message("Frequency and power level information will also be exchanged!",
                 MessageAnswer::Cancel, MessageKind::Information);
  EXPECT_FALSE(ui::unit_exchange::ConfirmExchangeSerialNumbers(first, second));
  script.Message("Frequency and power level information will also be exchanged!",
                 MessageAnswer::Ok, MessageKind::Information);
  EXPECT_TRUE(ui::unit_exchange::ConfirmExchangeSerialNumbers(first, second));
  EXPECT_TRUE(script.Finished());

  // After the swap, both pages show not connected and are marked modified.
  ui::unit_exchange::ExchangeSerialNumbers(first, second);
  EXPECT_EQ(first.Unit().StoredIdentity.SerialNumber, 10000000022);
  EXPECT_EQ(second.Unit().StoredIdentity.SerialNumber, 10000000011);
  for (ui::TFrame_Modem* page : {&first, &second}) {
    EXPECT_EQ(Panel(*page, "Panel_Sychronised"), "  Not Connected");
    EXPECT_TRUE(page->State().modified);
    EXPECT_TRUE(page->findChild<QWidget*>("BitBtn_RadioConfigure")->isEnabled())
        << "the buttons follow the serial number the page now holds";
  }
  EXPECT_EQ(Panel(first, "Panel_DeviceSerialNumber"), " SN: 10000000022");
  EXPECT_EQ(Panel(second, "Panel_DeviceSerialNumber"), " SN: 10000000011");
}

}  // namespace
