#pragma once
// Scaling to the screen. Windows are laid out for 96 pixels per inch; on a screen with larger text
// the forms, the frames and the sizes code computes itself (bubble hints, dialog heights) grow by
// the screen's pixels per inch over 96. Qt's layouts do most of this; what is left is the sizes a
// window fixes itself. Two switches of the application settings ([WIN] FormBuxFix, FrameScale)
// turn form and frame scaling off.

class QWidget;

namespace ui::Rescale {

struct State {
  bool FormFixOn = true;     // forms are rescaled; also gates ScaleValue
  bool FrameScaleOn = true;  // frames are rescaled
  int Numerator = 96;        // the screen's pixels per inch
  int Denominator = 96;
  double Factor = 1.0;
};

// The scale in force for the whole program.
State& Current();

// Sets the scale from the primary screen's logical pixels per inch, or 96 when the main window is
// not to scale itself. The switches are set before.
void InitScale(bool scaleSelf = true);
// The same for a given number of pixels per inch (tests, and screens Qt reports).
void InitScaleFor(int pixelsPerInch);

// Rescales a dialog or window (its containers and fixed sizes) when the factor is not 1 and
// form scaling is on; otherwise nothing.
void RescaleForm(QWidget* form);
// Rescales an embedded page when the factor is not 1 and frame scaling is on.
void RescaleFrame(QWidget* frame);

// n x factor, halves to the even neighbour, when form scaling is on; else n.
int ScaleValue(int n);

}  // namespace ui::Rescale
