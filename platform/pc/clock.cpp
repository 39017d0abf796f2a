#include "platform/pc/clock.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/pc/bios_data.hpp"

namespace pc {

Date Date::plusDays(int64_t days) const {
  using namespace std::chrono;
  const sys_days base = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  const year_month_day ymd{base + std::chrono::days{days}};
  return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
              static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string Date::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month % 100, day % 100, year % 10000);
  return buf;
}

Date Date::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Clock::Clock(Kind kind, Date start, uint64_t startMicrosOfDay)
    : kind_(kind),
      start_(start),
      t_(startMicrosOfDay),
      origin_(std::chrono::steady_clock::now()),
      originMicros_(startMicrosOfDay) {}

uint64_t Clock::wallNow() const {
  if (kind_ == Kind::Virtual) return t_;
  const auto elapsed = std::chrono::steady_clock::now() - origin_;
  return originMicros_ + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

// t x 1193182 stays below 2^64 for runs of up to five months of emulated time.
uint64_t Clock::ticksAt(uint64_t t) { return t * kTimerHz / (65536ull * kMicrosPerSecond); }

uint64_t Clock::nextTickAfter(uint64_t t) {
  const uint64_t next = ticksAt(t) + 1;
  // The first microsecond at which the tick count reaches next.
  uint64_t micros = (next * 65536ull * kMicrosPerSecond + kTimerHz - 1) / kTimerHz;
  while (ticksAt(micros) < next) ++micros;
  return micros;
}

double Clock::secondsSinceMidnight() {
  const uint64_t t = now() % kMicrosPerDay;
  return static_cast<double>(t) / static_cast<double>(kMicrosPerSecond);
}

uint32_t Clock::ticksSinceMidnight() {
  const uint64_t t = now();
  const uint64_t dayStart = (t / kMicrosPerDay) * kMicrosPerDay;
  // A day holds 1573042.6 ticks of the timer, but the BIOS starts a new day
  // when its count reaches 1573040: the last 0.16 s of the day keep the
  // day's last count rather than show one the BIOS never has.
  const uint64_t ticks = ticksAt(t) - ticksAt(dayStart);
  return static_cast<uint32_t>(std::min<uint64_t>(ticks, kTicksPerDay - 1));
}

int64_t Clock::daysElapsed() { return static_cast<int64_t>(now() / kMicrosPerDay); }

Date Clock::date() { return start_.plusDays(daysElapsed()); }

}  // namespace pc
