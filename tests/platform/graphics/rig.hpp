// A machine with the graphics services on it, and helpers to look at the
// framebuffer, for the graphics tests.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/graphics.hpp"
#include "platform/pc/machine.hpp"

namespace graphics_test {

// Keeps the tones it is given; time moves only when the program waits.
class RecordingHost : public pc::NullHost {
 public:
  void playTone(pc::Machine&, const pc::Tone& tone) override {
    all.push_back(tone);
    if (tone.frequency > 0) tones.push_back(tone);
  }
  std::vector<pc::Tone> all;    // notes and rests
  std::vector<pc::Tone> tones;  // the notes that sound
};

inline pc::MachineConfig configFor(pc::AdapterKind adapter, bool herculesDriver = true, double speed = 1.0) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.herculesDriver = herculesDriver;
  c.speed = speed;
  c.date = pc::Date{1991, 6, 1};
  return c;
}

struct Rig {
  explicit Rig(pc::AdapterKind adapter = pc::AdapterKind::Vga, bool herculesDriver = true, double speed = 1.0)
      : machine(configFor(adapter, herculesDriver, speed), host), g(machine) {}
  // A rig already in graphics mode `mode` on an adapter that shows it.
  static pc::AdapterKind adapterFor(int mode) { return mode == 3 ? pc::AdapterKind::Hercules : pc::AdapterKind::Vga; }

  int at(int x, int y) const { return g.point(graphics::Coord{static_cast<double>(x), static_cast<double>(y)}); }
  // How many pixels of the screen hold `colour`.
  int count(int colour) const {
    int n = 0;
    for (uint8_t p : g.surface().pixels) n += p == colour ? 1 : 0;
    return n;
  }
  // The pixels of a rectangle as text, one line per row: '.' for colour 0,
  // the colour's hex digit otherwise (colours above 15 as '#').
  std::string grid(int x0, int y0, int w, int h) const {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const int c = at(x, y);
        s += c == 0 ? '.' : c < 0 ? ' ' : c < 16 ? "0123456789ABCDEF"[c] : '#';
      }
      s += '\n';
    }
    return s;
  }

  RecordingHost host;
  pc::Machine machine;
  graphics::Graphics g;
};

}  // namespace graphics_test
