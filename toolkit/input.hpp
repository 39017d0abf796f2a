// The keyboard's shift state and buffer, and the mouse driver.
//
// Keys are strings throughout the toolkit: empty for none, one character
// for an ordinary key, chr(0) and the scan code for an extended key.
// PeekKey reports the same as one number. Every mouse routine except
// InitMouse does nothing, and returns zeros, until InitMouse has found a
// driver, so the toolkit runs unchanged without a mouse.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// Scan codes of the extended keys the toolkit acts on.
namespace scan {
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kAltR = 19;
inline constexpr uint8_t kAltC = 46;
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
}  // namespace scan

// -1 while an Alt key is held (BIOS shift flags bit 3), else 0.
int16_t AltKeyDown();
// -1 while either Shift key is held (shift flags bit 0 or 1), else 0.
int16_t ShiftKeyDown();
// Set and clear the Num Lock state bit (shift flags bit 5), each with one
// read-modify-write of the flags byte.
void NumLockOn();
void NumLockOff();

// The key waiting in the BIOS buffer, left there (BIOS keyboard function
// 01h): 0 for none, the ASCII code for an ordinary key, minus the scan code
// for an extended key.
int16_t PeekKey();

// Replaces the BIOS keyboard buffer's contents by the keys of the string:
// an ordinary character c becomes the key with ASCII c and scan code 0,
// chr(0) and a character s the key with ASCII 0 and scan code s. The keys
// are written from the start of the buffer (0040h:001Eh) and the head and
// tail pointers set around them. An empty string leaves the buffer as it
// was. The buffer holds 15 keys: later ones are dropped, as is a chr(0) at
// the end of the string that has no scan code after it.
void StuffKeys(std::string_view keys);

// Looks for a mouse driver and resets it. With a zero offset in the INT 33h
// vector there is none: present = 0 and the driver is not called.
// Otherwise present = what the reset returns in AX (-1 installed, 0 not),
// and the toolkit's mouse-present flag becomes its low byte.
void InitMouse(int16_t& present);
// Driver functions 1 (show pointer) and 2 (hide pointer).
void ShowMouse();
void HideMouse();
// Driver function 3: position in driver pixels and the buttons down
// (bit 0 left, 1 right, 2 middle).
void GetMouseState(int16_t& x, int16_t& y, int16_t& buttons);
// Driver function 5 for button 1 (left), 2 (right) or 3 (middle): the
// buttons down now, the presses of that button since it was last asked,
// and where the last press was. The button number is not checked; the
// driver answers for the left button when it does not know the number.
void GetMousePresses(int16_t button, int16_t& status, int16_t& count, int16_t& x, int16_t& y);
// Loads AX, BX, CX and DX, calls the driver and stores the four registers
// back; without a driver all four become 0. Driver functions that take a
// buffer (22 and 23 save and restore the driver state) find it at ES:DX;
// `es` gives that segment (emulated memory from pc::Machine::allocate).
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, uint16_t es = 0);
// Confines the pointer to a text rectangle (driver functions 7 and 8).
// Columns are 8 pixels wide in 80-column modes and 16 otherwise; rows are
// 8 pixels high, but 7 on an EGA or VGA colour adapter showing more than
// 43 rows while DOS reports a major version of 10 or more.
void SetMouseRange(int16_t top, int16_t left, int16_t bottom, int16_t right);

}  // namespace toolkit
