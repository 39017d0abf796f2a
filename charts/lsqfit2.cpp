#include "charts/lsqfit2.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/console/errors.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

// A polynomial whose norm over the points is at most this fraction of the
// largest |x| is taken as 0: what is left of it is rounding, not data.
constexpr double kZeroNorm = 1e-8;

double square(double v) { return v * v; }

}  // namespace

void FitPolynomial(int16_t numPoints, const console::Array<double>& x, const console::Array<double>& y, int16_t& order,
                   double& quality, console::Array<double>& coefficients) {
  if (numPoints < 0) console::raise(console::Error::IllegalFunctionCall, "FitPolynomial with fewer than 0 points");
  if (order < 0) console::raise(console::Error::IllegalFunctionCall, "FitPolynomial of an order below 0");
  if (numPoints == 0) console::raise(console::Error::DivisionByZero, "FitPolynomial with no points");
  const int32_t n = numPoints;
  const int32_t m = int32_t{order} + 1;  // the number of coefficients
  const int16_t returnedOrder = console::checked16(m);
  const auto points = static_cast<size_t>(n) + 1;
  const auto terms = static_cast<size_t>(m) + 1;

  // Work arrays, index 0 unused: the current and the previous orthonormal
  // polynomial at each x (P, Q) and in the power basis (A, B), the fit in
  // the power basis (C) and at each x (F).
  std::vector<double> p(points), q(points), f(points);
  std::vector<double> a(terms), bPrev(terms), c(terms);

  double scale = 0;
  for (int32_t i = 1; i <= n; ++i) scale = std::max(scale, std::abs(x(i)));

  double norm = std::sqrt(static_cast<double>(n));
  for (int32_t i = 1; i <= n; ++i) p[i] = 1 / norm;
  double alpha = 0;
  double weight = 0;
  for (int32_t i = 1; i <= n; ++i) {
    alpha += square(p[i]) * x(i);
    weight += y(i) * p[i];
  }
  a[1] = 1 / norm;
  c[1] = a[1] * weight;
  for (int32_t i = 1; i <= n; ++i) f[i] += p[i] * weight;

  bool stopped = false;
  for (int32_t k = 2; k <= m; ++k) {
    const double beta = norm;
    const double alphaPrev = alpha;
    norm = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double t = p[i];
      p[i] = (x(i) - alphaPrev) * p[i] - q[i] * beta;
      q[i] = t;
      norm += square(p[i]);
    }
    norm = std::sqrt(norm);
    if (!(norm > kZeroNorm * scale)) {
      stopped = true;
      break;
    }
    for (int32_t i = 1; i <= n; ++i) p[i] /= norm;
    alpha = 0;
    weight = 0;
    for (int32_t i = 1; i <= n; ++i) {
      alpha += square(p[i]) * x(i);
      weight += p[i] * y(i);
    }
    // From the highest power down, so that A(j - 1) is still the old one
    // when A(j) takes it.
    for (int32_t j = k; j >= 0; --j) {
      const double lower = j > 1 ? a[j - 1] : 0;
      const double next = (lower - a[j] * alphaPrev - bPrev[j] * beta) / norm;
      bPrev[j] = a[j];
      a[j] = next;
    }
    for (int32_t i = 1; i <= n; ++i) f[i] += p[i] * weight;
    for (int32_t j = 1; j <= m; ++j) c[j] += a[j] * weight;
  }

  for (int32_t j = 1; j <= m; ++j) coefficients(j) = c[j];
  if (n == 1) {
    quality = 0;
  } else if (stopped) {
    quality = kFitStoppedEarly;
  } else {
    double residue = 0;
    for (int32_t i = 1; i <= n; ++i) residue += square(f[i] - y(i));
    quality = std::sqrt(residue / (n - 1));
  }
  order = returnedOrder;
}

}  // namespace charts
