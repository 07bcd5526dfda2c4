#pragma once

#include <memory>
#include <string>

#include "interaction.h"

namespace testsupport {

// "AT#R": "Password : ", then the typed password and CR. The advanced password (on firmware below
// V3.0 also the fixed radio password) opens the protected command mode; an empty one closes it.
std::unique_ptr<Interaction> protectedModePrompt();

// "AT#N" / "AT#V" in protected mode: "Serial Number:" / "Hardware Rev:", then the value and CR,
// stored in the unit's identity.
std::unique_ptr<Interaction> serialNumberPrompt();
std::unique_ptr<Interaction> hardwareRevisionPrompt();

// "AT#P": "Enter Password:", "Confirm Password:", then "Password Changed"; sets the unit's
// remote access password. A mismatch is an error.
std::unique_ptr<Interaction> remotePasswordPrompt();

// "AT#S": "New AES Key:", then 16 groups of three digits, each echoed and followed by ":";
// after the last "AES Key Saved" and its result, on the next line or the same one as the unit's
// keySavedResult says. A group above 255 is an error.
std::unique_ptr<Interaction> keyPrompt();

// "AT#C0".."AT#C6" in protected mode: "Calibrating PL<n>:" (PF, PD, PM for steps 4 to 6), the
// key menu and "<ESC>:   exit and restore  <value>". The keys "," "." "<" ">" move the value by
// -1, +1, -16, +16 (within 0..255), each answered with the new value; CR saves it, ESC restores
// the old one, both ending with OK.
std::unique_ptr<Interaction> calibrationPrompt(int step);

// "AT#C8": the warning, "Proceed? (y/n)", "Set Default Calibration? (y/n)"; "y" twice succeeds,
// anything else is an error.
std::unique_ptr<Interaction> signalStrengthDefaultPrompt();

}  // namespace testsupport
