// The least-squares polynomial fit, against fits computed here another way
// (a Householder QR factorisation of the Vandermonde matrix in long double),
// and the point sets that cannot carry the order asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "charts/lsqfit2.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using console::Array;
using console::Bounds;

// The depth and salinity readings of the demonstration.
const std::vector<std::pair<double, double>> kReadings = {
    {0, 0},   {1, 1},   {2, 1},   {3, 2},   {4, 3},   {5, 6},   {6, 10},  {7, 9},   {8, 10},  {9, 9},
    {10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}, {15, 11}, {16, 12}, {17, 14}, {18, 18}, {19, 19}};

// The least-squares coefficients of order d by Householder reflections on
// the Vandermonde matrix [x_i^k], then back substitution.
std::vector<long double> referenceFit(const std::vector<std::pair<double, double>>& points, int d) {
  const size_t n = points.size(), m = static_cast<size_t>(d) + 1;
  std::vector<std::vector<long double>> a(n, std::vector<long double>(m));
  std::vector<long double> rhs(n);
  for (size_t i = 0; i < n; ++i) {
    long double power = 1;
    for (size_t k = 0; k < m; ++k) {
      a[i][k] = power;
      power *= points[i].first;
    }
    rhs[i] = points[i].second;
  }
  for (size_t k = 0; k < m; ++k) {
    long double norm = 0;
    for (size_t i = k; i < n; ++i) norm += a[i][k] * a[i][k];
    norm = std::sqrt(norm);
    const long double alpha = a[k][k] > 0 ? -norm : norm;
    std::vector<long double> v(n, 0);
    for (size_t i = k; i < n; ++i) v[i] = a[i][k];
    v[k] -= alpha;
    long double vv = 0;
    for (size_t i = k; i < n; ++i) vv += v[i] * v[i];
    const auto reflect = [&](auto&& column) {
      long double dot = 0;
      for (size_t i = k; i < n; ++i) dot += v[i] * column(i);
      for (size_t i = k; i < n; ++i) column(i) -= 2 * dot / vv * v[i];
    };
    for (size_t j = k; j < m; ++j) reflect([&](size_t i) -> long double& { return a[i][j]; });
    reflect([&](size_t i) -> long double& { return rhs[i]; });
  }
  std::vector<long double> c(m);
  for (size_t k = m; k-- > 0;) {
    long double s = rhs[k];
    for (size_t j = k + 1; j < m; ++j) s -= a[k][j] * c[j];
    c[k] = s / a[k][k];
  }
  return c;
}

long double residualQuality(const std::vector<std::pair<double, double>>& points, const std::vector<long double>& c) {
  long double sum = 0;
  for (const auto& [x, y] : points) {
    long double f = 0;
    for (size_t k = c.size(); k-- > 0;) f = f * x + c[k];
    sum += (f - y) * (f - y);
  }
  return std::sqrt(sum / static_cast<long double>(points.size() - 1));
}

struct Fit {
  int16_t order = 0;  // as it came back
  double quality = 0;
  Array<double> coefficients;
};

// FitPolynomial on the points, with a coefficient array of `room`
// elements beyond index 0 and a quality that starts at 12345.
Fit fit(const std::vector<std::pair<double, double>>& points, int16_t order, int room = -1) {
  Array<double> x(Bounds{0, static_cast<int32_t>(points.size()) + 1});
  Array<double> y(Bounds{0, static_cast<int32_t>(points.size()) + 1});
  for (size_t i = 0; i < points.size(); ++i) {
    x(static_cast<int32_t>(i + 1)) = points[i].first;
    y(static_cast<int32_t>(i + 1)) = points[i].second;
  }
  Fit f;
  f.order = order;
  f.quality = 12345;
  f.coefficients.redim(Bounds{0, room < 0 ? order + 1 : room});
  FitPolynomial(static_cast<int16_t>(points.size()), x, y, f.order, f.quality, f.coefficients);
  return f;
}

// The fit needs no machine, but its errors end the program through the
// run-time.
class Fitting : public ::testing::Test {
 protected:
  pc::NullHost host_;
  pc::Machine machine_{configFor(pc::AdapterKind::Vga), host_};
  console::Runtime runtime_{machine_, {"CHARTS", ""}};
};

TEST_F(Fitting, PointsOnALineGiveTheLine) {
  std::vector<std::pair<double, double>> line;
  for (int i = 0; i < 7; ++i) line.emplace_back(i * 1.5 - 2, 2 + 3 * (i * 1.5 - 2));
  const Fit f = fit(line, 1);
  EXPECT_EQ(f.order, 2) << "comes back one higher";
  EXPECT_NEAR(f.coefficients(1), 2, 1e-12);
  EXPECT_NEAR(f.coefficients(2), 3, 1e-12);
  EXPECT_NEAR(f.quality, 0, 1e-12);
}

TEST_F(Fitting, TheReadingsAtOrdersThreeAndSixMatchAnotherMethod) {
  for (const int16_t order : {3, 6}) {
    const Fit f = fit(kReadings, order);
    EXPECT_EQ(f.order, order + 1);
    const std::vector<long double> want = referenceFit(kReadings, order);
    for (int k = 0; k <= order; ++k) {
      const double w = static_cast<double>(want[static_cast<size_t>(k)]);
      EXPECT_NEAR(f.coefficients(k + 1), w, 1e-9 * std::max(1.0, std::abs(w)) + 1e-12)
          << "order " << order << ", x^" << k;
    }
    EXPECT_NEAR(f.quality, static_cast<double>(residualQuality(kReadings, want)), 1e-9) << "order " << order;
  }
  // Values the demonstration's curves rest on, worked out exactly (in
  // rational arithmetic) from the normal equations.
  const Fit cubic = fit(kReadings, 3);
  EXPECT_NEAR(cubic.coefficients(1), -1.8267645398080181, 1e-10);
  EXPECT_NEAR(cubic.coefficients(4), 0.006366668434241459, 1e-13);
  EXPECT_NEAR(cubic.quality, 1.3825242319613362, 1e-10);
  const Fit sixth = fit(kReadings, 6);
  EXPECT_NEAR(sixth.coefficients(1), 0.38292490118577077, 1e-10);
  EXPECT_NEAR(sixth.coefficients(7), 5.832996814286355e-07, 1e-15);
  EXPECT_NEAR(sixth.quality, 0.929611318175201, 1e-10);
  // Orders are added, not the power-basis coefficients: the first four of
  // the sixth-order fit are not those of the third-order one.
  for (int k = 1; k <= 4; ++k) EXPECT_GT(std::abs(sixth.coefficients(k) - cubic.coefficients(k)), 1e-3) << k;
  EXPECT_LT(sixth.quality, cubic.quality);
}

TEST_F(Fitting, TwoPointsGiveTheLineThroughThem) {
  const Fit f = fit({{1, 5}, {3, 1}}, 1);
  EXPECT_EQ(f.order, 2);
  EXPECT_NEAR(f.coefficients(1), 7, 1e-12);
  EXPECT_NEAR(f.coefficients(2), -2, 1e-12);
  EXPECT_NEAR(f.quality, 0, 1e-12) << "divided by N - 1 = 1";
}

TEST_F(Fitting, OnePointGivesTheConstantThroughIt) {
  for (const int16_t order : {1, 3}) {
    const Fit f = fit({{4, 2.5}}, order);
    EXPECT_EQ(f.order, order + 1);
    EXPECT_DOUBLE_EQ(f.coefficients(1), 2.5);
    for (int k = 2; k <= order + 1; ++k) EXPECT_EQ(f.coefficients(k), 0) << k;
    EXPECT_EQ(f.quality, 0) << "nothing divided by N - 1 = 0";
  }
}

TEST_F(Fitting, PointsThatCannotCarryTheOrderStopAtTheLastOneTheyCan) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> points;
    int16_t order;
    std::vector<double> want;  // the coefficients, zeros above the last order built
  } cases[] = {
      // Every x equal: only the constant, the mean.
      {"all x equal", {{2, 1}, {2, 4}, {2, 7}, {2, 0}}, 2, {3, 0, 0}},
      // Not exactly 0: the x values' rounding leaves a norm of about 1e-16
      // of them, which counts as none.
      {"all x equal to 0.1 x 3", {{0.1 * 3, 1}, {0.1 * 3, 2}, {0.1 * 3, 6}}, 1, {3, 0}},
      {"all x 0", {{0, 2}, {0, 4}}, 3, {3, 0, 0, 0}},
      // Three distinct x values carry a quadratic: the one through the
      // means 2, 5 and 4 at 1, 2 and 3, y = -5 + 9 x - 2 x^2.
      {"three distinct x for order 3", {{1, 1}, {1, 3}, {2, 5}, {2, 5}, {3, 2}, {3, 6}}, 3, {-5, 9, -2, 0}},
  };
  for (const auto& c : cases) {
    const Fit f = fit(c.points, c.order);
    EXPECT_EQ(f.order, c.order + 1) << c.name;
    EXPECT_EQ(f.quality, kFitStoppedEarly) << c.name;
    for (size_t k = 0; k < c.want.size(); ++k) {
      const double got = f.coefficients(static_cast<int32_t>(k + 1));
      EXPECT_TRUE(std::isfinite(got)) << c.name << ", x^" << k;
      EXPECT_NEAR(got, c.want[k], 1e-9) << c.name << ", x^" << k;
    }
  }
}

TEST_F(Fitting, ANormIsMeasuredAgainstTheSizeOfTheXValues) {
  // Tiny but distinct x values are a line all the same.
  std::vector<std::pair<double, double>> tiny;
  for (int i = 1; i <= 5; ++i) tiny.emplace_back(i * 1e-12, 1 + 2e12 * (i * 1e-12));
  const Fit f = fit(tiny, 1);
  EXPECT_NEAR(f.quality, 0, 1e-9);
  EXPECT_NEAR(f.coefficients(1), 1, 1e-6);
  EXPECT_NEAR(f.coefficients(2), 2e12, 1e6);
}

TEST_F(Fitting, OrderZeroIsTheMean) {
  const Fit f = fit({{1, 2}, {2, 4}, {3, 9}}, 0);
  EXPECT_EQ(f.order, 1);
  EXPECT_NEAR(f.coefficients(1), 5, 1e-12);
  EXPECT_NEAR(f.quality, std::sqrt((9 + 1 + 16) / 2.0), 1e-12);
}

TEST_F(Fitting, InputsThatWouldDivideByZeroEndTheProgram) {
  const auto call = [](int16_t n, int16_t order, int room) {
    return runtimeError([&] {
      Array<double> x(Bounds{0, 5}), y(Bounds{0, 5}), c(Bounds{0, room});
      for (int i = 1; i <= 5; ++i) x(i) = y(i) = i;
      double quality = 0;
      FitPolynomial(n, x, y, order, quality, c);
    });
  };
  EXPECT_NE(call(0, 1, 2).find("Division by zero"), std::string::npos);
  EXPECT_NE(call(-2, 1, 2).find("Illegal function call"), std::string::npos);
  EXPECT_NE(call(5, -1, 2).find("Illegal function call"), std::string::npos);
  EXPECT_NE(call(5, 3, 2).find("Subscript out of range"), std::string::npos) << "room for 2 of 4 coefficients";
  EXPECT_NE(call(6, 1, 2).find("Subscript out of range"), std::string::npos) << "more points than the arrays hold";
  EXPECT_EQ(call(5, 1, 2), "");
}

}  // namespace
