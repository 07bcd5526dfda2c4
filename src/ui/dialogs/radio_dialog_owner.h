#pragma once
// What the radio calibration and radio configuration dialogs need of the modem page they work
// for. The page fills it in; the dialogs call each part that is set.

#include <functional>
#include <string>

namespace ui {

struct RadioDialogOwner {
  // The page's message for a failed exchange: the two serial numbers when another unit answered,
  // else the text.
  std::function<void(const std::string& text)> showCommsError;
  // The unit took a new power level: the page counts as modified and shows its radio again.
  std::function<void()> powerChanged;
  // The page's radio and security buttons (and its sync panel) after an exchange.
  std::function<void()> updateButtons;

  void ShowCommsError(const std::string& text) const {
    if (showCommsError) showCommsError(text);
  }
  void PowerChanged() const {
    if (powerChanged) powerChanged();
  }
  void UpdateButtons() const {
    if (updateButtons) updateButtons();
  }
};

}  // namespace ui
