#pragma once

namespace model {

// Character times of a serial line, for the PLC threshold and time-out fields of a modem page.
// Results are whole milliseconds or bytes, rounded up; a rate of 0 (or any input that makes the
// time unbounded) saturates at the int range, which the page then limits to a register's range.
namespace SerialCalc {

// The smallest whole number of milliseconds not below the time that the characters take.
int CharactersTimeMs(int baud, int bitsPerCharacter, double characters);
// Ceil(n - a / b * (n * c / d + t)): n bytes of a radio packet, a and b the serial rate and bits
// per character, c and d the radio bits per character and rate, t the lead time in seconds.
int BufferThreshold(int n, int a, int b, int c, int d, double t);
// Start bit, data bits, parity bit and stop bits of a character type ("N_8_1" ... "O_8_1"):
// 10 for types 0, 2 and 3, 11 for the others.
int BitsPerCharacter(int characterType);

}  // namespace SerialCalc

}  // namespace model
