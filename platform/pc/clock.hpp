// The one clock of the emulated PC. Time is counted in microseconds since
// midnight of the start date. A virtual clock moves only when something
// moves it (a wait, the cost of drawing, an input poll that found nothing);
// a real clock also never falls behind the wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace pc {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;

  Date plusDays(int64_t days) const;
  std::string text() const;  // "mm-dd-yyyy"
  static Date today();       // local date of the host
  friend bool operator==(const Date&, const Date&) = default;
};

inline constexpr uint64_t kMicrosPerSecond = 1'000'000;
inline constexpr uint64_t kMicrosPerDay = 86'400ull * kMicrosPerSecond;
// The PC timer: 1193182 Hz divided by 65536 gives 18.2065 ticks a second.
inline constexpr uint64_t kTimerHz = 1'193'182;

class Clock {
 public:
  enum class Kind { Virtual, Real };

  Clock(Kind kind, Date start, uint64_t startMicrosOfDay);

  Kind kind() const { return kind_; }

  // Emulated time now. On a real clock this first catches up with the
  // wall clock, so the emulated time never lags behind it. Inline: loops
  // that poll a port read it several times a poll.
  uint64_t now() {
    if (kind_ == Kind::Real) advanceTo(wallNow());
    return t_;
  }
  // The emulated time the wall clock corresponds to (real clocks only;
  // a virtual clock answers its own time).
  uint64_t wallNow() const;

  void advance(uint64_t micros) { t_ += micros; }
  void advanceTo(uint64_t t) {
    if (t > t_) t_ = t;
  }

  // Derived readings, all from now().
  double secondsSinceMidnight();
  uint32_t ticksSinceMidnight();  // the BIOS tick count, 0 .. 1573039
  Date date();
  int64_t daysElapsed();

  // The tick boundary after time t.
  static uint64_t nextTickAfter(uint64_t t);
  static uint64_t ticksAt(uint64_t t);  // ticks since the start day's midnight

 private:
  Kind kind_;
  Date start_;
  uint64_t t_;
  std::chrono::steady_clock::time_point origin_;
  uint64_t originMicros_;
};

}  // namespace pc
