/*
 * Pins the method code that select_method writes into a NormParams, given a flag and the ground
 * and distance values already there. Most inputs are built directly by a small helper, so a row
 * can sit just beside a threshold. The last test instead takes its state from a scripted dialog
 * run and repeats the distance scaling itself, which ties the thresholds to distances in km.
 */
#include "terra/regime/select_method.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/records.hpp"
#include "support/scripted_run.hpp"

namespace terra {
namespace {

// Takes X last, whereas norm_for takes it right after q, so the arguments are reordered here. The
// modulus is stored separately and must match q: (9.3, -16.6) gives about 19.0.
NormParams regime(Complex q, float y_upper, float y_lower, float x) {
  NormParams norm = testing::norm_for(q, x, y_upper, y_lower);
  norm.q_abs = abs(CExt(q));
  return norm;
}

// Points either side of the thresholds of each branch. Expected codes follow
// from the tree by hand (XL, XH, L1, L2 and P worked out in the comments).
TEST(SelectMethod, BranchesAndThresholds) {
  const Complex q_a{0.1f, -0.1f};    // |q| 0.14: branch A
  const Complex q_b{1.0f, -1.0f};    // |q| 1.41: branch B
  const Complex q_c{9.3f, -16.6f};   // |q| 19.0: branch C (the start-up ground)
  const Complex q_d{80.0f, -90.0f};  // |q| 120: branch D
  // Several rows bracket a limit. In C with Y = 30, X = 4.0 lies below XL = 4.0125 and expects 1,
  // while 4.03 expects 6. In D with Y = 0.2, X = 0.5 leaves 0.75 - 0.5 = 0.25, above Y, and
  // expects 3.
  struct Row {
    const char* name;
    NormParams norm;
    int32_t method;
  } rows[] = {
      {"A: X below L1 = 0.12", regime(q_a, 0, 0, 0.1f), 2},
      {"A: small X over poor ground", regime(q_a, 0, 0, 0.3f), 4},
      {"A: beyond XH = 0", regime(q_a, 0, 0, 0.7f), 5},
      {"A: Y = 3.5 exactly, inside XH", regime(q_a, 3.5f, 0, 1.0f), 6},
      {"A: Y just below 3.5", regime(q_a, 3.4f, 0, 1.0f), 5},
      {"B: X = 0.2, Y = 0", regime(q_b, 0, 0, 0.2f), 3},
      {"B: X = L1 exactly is not below it", regime(q_b, 0, 0, 0.12f), 3},
      {"B: rays with P = 1285", regime(q_b, 100, 50, 5.0f), 1},
      {"B: Y = 4 exactly, inside XH", regime(q_b, 4.0f, 0, 1.0f), 6},
      {"B: Y below 4", regime(q_b, 3.9f, 0, 1.0f), 5},
      {"C: start-up 8 km", regime(q_c, 0, 0, 0.1097889f), 2},
      {"C: start-up 40 km, X still below 0.55", regime(q_c, 0, 0, 0.5489447f), 3},
      {"C: start-up 50 km", regime(q_c, 0, 0, 0.6861808f), 5},
      {"C: Y = 30 gives T = 3: XL = 4.0125", regime(q_c, 30, 0, 4.0f), 1},
      {"C: Y = 30 gives T = 3: just past XL", regime(q_c, 30, 0, 4.03f), 6},
      {"C: Y = 60 gives T = 1.5: XL = 6.6174", regime(q_c, 60, 0, 6.6f), 1},
      {"C: Y = 60 gives T = 1.5: just past XL", regime(q_c, 60, 0, 6.65f), 6},
      {"C: Y = 100 keeps T = 1.5: XL = 8.85", regime(q_c, 100, 0, 8.8f), 1},
      {"C: Y = 100, past XH = 9", regime(q_c, 100, 0, 9.1f), 5},
      {"D: X below L2", regime(q_d, 0, 0, 0.1f), 2},
      {"D: 0.75 - X above Y", regime(q_d, 0.2f, 0, 0.5f), 3},
      {"D: beyond the horizon", regime(q_d, 0.2f, 0, 0.8f), 5},
  };
  // The rows are not const because select_method writes its result into row.norm.
  for (Row& row : rows) {
    select_method(0, row.norm);
    EXPECT_EQ(static_cast<int32_t>(row.norm.method_code), row.method) << row.name;
  }
}

// Both Y values stay 0 while X sweeps the four grounds of the branch test.
TEST(SelectMethod, GroundAntennasNeverGiveRayOptics) {
  const Complex grounds[] = {{0.1f, -0.1f}, {1.0f, -1.0f}, {9.3f, -16.6f}, {80.0f, -90.0f}};
  for (const Complex& q : grounds) {
    // Geometric steps give 33 values of X per ground, from 0.01 to about 44, so small X is sampled
    // as densely as large X in ratio.
    for (float x = 0.01f; x < 50.0f; x *= 1.3f) {
      NormParams norm = regime(q, 0, 0, x);
      select_method(0, norm);
      EXPECT_NE(norm.method_code, Method::ray_optics) << q.re << " X " << x;
    }
  }
}

TEST(SelectMethod, MethodFiveStaysOnceUsed) {
  NormParams norm = regime({1.0f, -1.0f}, 100, 50, 5.0f);  // ray optics by the tree
  // With flag 0 this same input expects method 1 in the branch test; the flag of 3 overrides that
  // choice.
  select_method(3, norm);
  EXPECT_EQ(norm.method_code, Method::residue_series);
}

// The start-up case through the dialog: 8 km gives method 2, 10 to 40 km
// method 3, 50 km method 5.
TEST(SelectMethod, StartupCaseDistances) {
  auto run = std::make_unique<terra::Run>();
  // Must precede the loop, which reads a_eff_km, m_param and flag_m5 from the run.
  testing::run_dialog(*run, 2, "TEST\n/\n/\n/\n/\n/\n/\n/\n/\n/\n");
  struct Row {
    float d_km;
    int32_t method;
  } rows[] = {{8, 2}, {10, 3}, {20, 3}, {30, 3}, {40, 3}, {50, 5}};
  for (const Row& row : rows) {
    run->path.d_km = row.d_km;
    // Setting d_km alone leaves theta and x_dist stale, so both are recomputed, theta first. X is
    // proportional to distance: 0.1097889 at 8 km becomes about 0.1372 at 10 km, where the
    // expected method changes from 2 to 3.
    run->path.theta = run->path.d_km / run->path.a_eff_km;
    run->norm.x_dist = run->norm.m_param * run->path.theta;
    select_method(run->control.flag_m5, run->norm);
    EXPECT_EQ(static_cast<int32_t>(run->norm.method_code), row.method) << row.d_km << " km";
  }
}

}  // namespace
}  // namespace terra
