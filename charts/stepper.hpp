// The integer line stepper that the pixel walkers of FillQuadrilateral and
// TraceLine share (internal to the chart library). It walks from the first
// point to the second along the major axis (the larger of |dx| and |dy|),
// visiting major + 1 pixels: the error term starts at 2 minor - major; a
// negative error takes an axial step (error += 2 minor), any other a
// diagonal one (error += 2 (minor - major)).
#pragma once

#include <cstdint>
#include <cstdlib>

namespace charts::detail {

class LineStepper {
 public:
  LineStepper(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : x_(x1), y_(y1), sx_(x2 >= x1 ? 1 : -1), sy_(y2 >= y1 ? 1 : -1) {
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = std::abs(y2 - y1);
    xMajor_ = dx >= dy;
    major_ = xMajor_ ? dx : dy;
    minor_ = xMajor_ ? dy : dx;
    error_ = 2 * minor_ - major_;
    left_ = major_;
  }

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  // Steps still to go: the walk has reached its second point at 0.
  int32_t stepsLeft() const { return left_; }

  // One step toward the second point; false (and no move) at the end.
  bool step() {
    if (left_ == 0) return false;
    --left_;
    if (error_ < 0) {
      if (xMajor_) {
        x_ += sx_;
      } else {
        y_ += sy_;
      }
      error_ += 2 * minor_;
    } else {
      x_ += sx_;
      y_ += sy_;
      error_ += 2 * (minor_ - major_);
    }
    return true;
  }

 private:
  int32_t x_, y_;
  int32_t sx_, sy_;
  bool xMajor_ = true;
  int32_t major_ = 0, minor_ = 0;
  int32_t error_ = 0;
  int32_t left_ = 0;
};

}  // namespace charts::detail
