#include "terra/diffraction/method_6_lower_gain.hpp"

#include <gtest/gtest.h>

#include <string>

#include "terra/numeric/split.hpp"

namespace terra {
namespace {

const char* form_name(LowerGainForm form) {
  switch (form) {
    case LowerGainForm::asymptotic: return "asymptotic";
    case LowerGainForm::series: return "series";
    case LowerGainForm::exact: return "exact";
  }
  return "?";
}

TEST(Method6LowerGain, BranchRules) {
  struct Row {
    const char* name;
    int32_t ray;
    Complex t;
    float y;
    LowerGainForm form;
  };
  const Row rows[] = {
      {"ray 1, |t - y| > 4 to the right", 1, {4.5f, -0.001f}, 0.5f, LowerGainForm::asymptotic},
      {"ray 1, |t - y| = 4 exactly", 1, {4.5f, 0.0f}, 0.5f, LowerGainForm::exact},
      {"ray 1, |t - y| = 4 exactly, small y", 1, {4.25f, 0.0f}, 0.25f, LowerGainForm::series},
      {"ray 1, left, steeper than 1.73", 1, {-1.0f, -6.0f}, 0.5f, LowerGainForm::asymptotic},
      {"ray 1, left, flatter than 1.73", 1, {-3.0f, -2.0f}, 0.5f, LowerGainForm::exact},
      {"ray 1, Re t - y = 0: no sector test", 1, {0.5f, -5.0f}, 0.5f, LowerGainForm::exact},
      {"ray 1, y = 0.33f near the origin", 1, {1.0f, -1.0f}, 0.33f, LowerGainForm::exact},
      {"ray 1, y just below 0.33f", 1, {1.0f, -1.0f}, 0.3299999f, LowerGainForm::series},
      {"ray 2 is never asymptotic", 2, {-9.0f, -10.0f}, 0.5f, LowerGainForm::exact},
      {"ray 2, far, small y", 2, {-9.0f, -10.0f}, 0.1f, LowerGainForm::series},
      {"ray 2, near, 0.6/sqrt|t| > y", 2, {-0.5f, -0.5f}, 0.5f, LowerGainForm::series},
      // |t| = 0.25: 0.6f/sqrt|t| is 1.2f exactly, not above y = 1.2f.
      {"ray 2, 0.6/sqrt|t| = y", 2, {0.0f, -0.25f}, 1.2f, LowerGainForm::exact},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(form_name(lower_gain_form(r.ray, r.t, r.y)), form_name(r.form)) << r.name;
  }
}

// g(t, y) = [w2(t - y)(w1'(t) - q w1(t)) - w1(t - y)(w2'(t) - q w2(t))](-i/2),
// evaluated with mpmath at 30 digits from Ai of the rotated arguments. Each
// bound is the form's own error at that point (asymptotic and series forms
// against the exact g, also computed with mpmath) plus the rounding. The
// exact form combines six Airy-type values, each to 1e-6 or 2e-6 relative
// (single-precision mantissas from a truncated series), into 1e-5, magnified
// by the cancellation between its two products (ratio 1.1 to 1.2, and 6.9 at
// y = 0.33f with the large q); the other forms use two Airy-type values and
// add their own error.
TEST(Method6LowerGain, ValuesAgainstHighPrecision) {
  struct Row {
    const char* name;
    int32_t ray;
    Complex t;
    float y;
    Complex q;
    double g_re, g_im;
    double rel_bound;
  };
  const Complex q_large{6.12f, -41.0f}, q_small{0.36f, -0.36f};
  const Row rows[] = {
      // asymptotic form: leading order, its error 3.7e-3 and 6.8e-4 (|q| large), 2.1e-2 and 1.2e-2 (|q| small)
      {"asymptotic, right", 1, {6.0f, -3.0f}, 2.5f, q_large, 2419.33893, 729.6273133, 4.5e-3},
      {"asymptotic, sector", 1, {-2.0f, -8.0f}, 1.0f, q_large, 35.43265146, 11.87440917, 1e-3},
      {"asymptotic, right, small q", 1, {6.0f, -3.0f}, 2.5f, q_small, 11.29924739, -132.9955451, 2.5e-2},
      {"asymptotic, sector, small q", 1, {-2.0f, -8.0f}, 1.0f, q_small, -1.664502331, -1.587857799, 1.5e-2},
      // series form: truncated after y^4, its error 3.9e-5, 5.2e-4, 2.1e-5, 5.0e-4
      {"series, ray 1", 1, {1.5f, -1.0f}, 0.2f, q_large, -0.1517320992, 8.264654083, 5e-5},
      {"series, ray 2", 2, {-1.0f, -1.0f}, 0.4f, q_large, -1.031207602, 15.86324783, 6e-4},
      {"series, ray 1, small q", 1, {1.5f, -1.0f}, 0.2f, q_small, 0.9565440018, 0.05296583426, 3e-5},
      {"series, ray 2, small q", 2, {-1.0f, -1.0f}, 0.4f, q_small, 0.77406922, 0.06562934764, 6e-4},
      // exact form: rounding only
      {"exact, ray 1", 1, {2.0f, -2.0f}, 1.0f, q_large, 9.967086541, 51.6017587, 1.2e-5},
      {"exact, ray 2", 2, {-4.0f, -4.0f}, 1.0f, q_large, 13.69114631, 14.26955908, 1.2e-5},
      {"exact, y = 0.33f", 1, {1.0f, -1.0f}, 0.33f, q_large, -0.7540059154, 13.71631746, 7e-5},
      {"exact, ray 1, small q", 1, {2.0f, -2.0f}, 1.0f, q_small, 1.445145922, -0.6934634533, 1.2e-5},
      {"exact, ray 2, small q", 2, {-4.0f, -4.0f}, 1.0f, q_small, -0.8480515498, -0.5086335013, 1.2e-5},
      {"exact, y = 0.33f, small q", 1, {1.0f, -1.0f}, 0.33f, q_small, 0.9299127642, 0.06746269974, 1.2e-5},
  };
  AiryW airy;
  for (const Row& r : rows) {
    const NodeW1 w1{airy.airy_w(r.t, AiryKind::w1, 0), airy.airy_w(r.t, AiryKind::w1, 1)};
    Split f{{1.0f, 0.0f}, 0};
    apply_lower_gain(lower_gain_form(r.ray, r.t, r.y), r.t, r.y, r.q, w1, airy, f);
    const CExt g = CExt(f.mantissa) * exp_int(f.exponent);
    const CExt expected{r.g_re, r.g_im};
    EXPECT_LE(abs(g - expected) / abs(expected), r.rel_bound) << r.name;
  }
}

}  // namespace
}  // namespace terra
