// The peer model's table for the side-by-side timing of bench/compare_peer.sh:
// one call of the peer's library per distance, over the distances terra walks
// for the same case, one printed row per distance (distance, field strength in
// dB(uV/m), basic transmission loss in dB), so that both programs do the
// same work as whole processes. Built outside the project tree against the
// peer's own library; it holds none of the peer's code.
//
// Usage: peer_table FREQ_MHZ ERP_KW IPOL K SIGMA_SM EPS_R H_LOWER_M H_UPPER_M
//                   D_MIN_KM D_STEP_KM D_MAX_KM
// with terra's meanings (IPOL 1 vertical, 2 horizontal; K the ratio of
// effective to true earth radius). Exit status 0, or 1 with a message on the
// error output when the peer rejects an input or the output fails.
#include <LFMF.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int argument_count = 11;

bool parse(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && errno == 0 && std::isfinite(value);
}

}  // namespace

int main(int argc, char** argv) {
  double a[argument_count];
  bool ok = argc == argument_count + 1;
  for (int i = 0; ok && i < argument_count; ++i) ok = parse(argv[i + 1], a[i]);
  if (!ok) {
    std::fputs(
        "usage: peer_table FREQ_MHZ ERP_KW IPOL K SIGMA_SM EPS_R H_LOWER_M H_UPPER_M D_MIN_KM D_STEP_KM D_MAX_KM\n",
        stderr);
    return 1;
  }
  const double freq_mhz = a[0], erp_kw = a[1], ipol = a[2], k = a[3], sigma_sm = a[4], eps_r = a[5];
  const double h_lower_m = a[6], h_upper_m = a[7];
  const float d_min_km = static_cast<float>(a[8]), d_step_km = static_cast<float>(a[9]);
  const double d_max_km = static_cast<float>(a[10]);

  // The peer's inputs for terra's case. Its refractivity is the one whose
  // exponential atmosphere has the effective radius k x 6367.39 km; its
  // conductivity is scaled so that its imaginary permittivity,
  // sigma / (2 pi f eps0), equals terra's 18000 sigma / f.
  const double a_eff_km = k * 6367.39;
  const double n_s = std::log((1 - 6370 / a_eff_km) / 0.04665) / 0.005577;
  const double p_tx_watt = 1000 * erp_kw;
  const int pol = ipol == 1 ? 1 : 0;
  const double sigma = 1.0013851 * sigma_sm;

  // Distances accumulate in single precision, and the last is decided on the
  // unrounded sum, as terra walks them.
  float d_km = d_min_km;
  for (;;) {
    ITS::Propagation::LFMF::Result result{};
    const int code = ITS::Propagation::LFMF::LFMF(h_upper_m, h_lower_m, freq_mhz, p_tx_watt, n_s, d_km, eps_r,
                                                   sigma, pol, result);
    if (code != 0) {
      std::fprintf(stderr, "peer_table: the peer model rejects the input at %.2f km (return code %d)\n", d_km,
                   code);
      return 1;
    }
    std::printf("%9.2f %8.1f %8.1f\n", d_km, result.E_dBuVm, result.A_btl__db);
    const double next = static_cast<double>(d_km) + d_step_km;
    if (next > d_max_km) break;
    d_km = static_cast<float>(next);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("peer_table: cannot write the table\n", stderr);
    return 1;
  }
  return 0;
}
