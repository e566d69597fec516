/*
 * Replays the rows of a CSV reference file through the program's own parameter dialog.
 * load_reference_cases turns each row into strings for the typed answers and numbers for the
 * expected results. dialog_answers joins the strings into one script, and run_dialog feeds it to
 * the dialog through a console on string streams. From there reference_run only forms the angle
 * and normalised distance, while compute_reference_case computes the distance and collects the
 * outcome.
 */
#include "support/reference_cases.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/console.hpp"

namespace terra::testing {
namespace {

// Nine input strings followed by six numbers, in the order of the members of ReferenceCase.
constexpr std::size_t columns = 15;

// A trailing empty field is dropped: "a,b," gives two fields, "a,,b" three. A row that lacks its
// last value therefore fails the column count.
std::vector<std::string> split_csv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

}  // namespace

std::string ReferenceCase::name() const {
  return freq_mhz + " MHz ipol " + ipol + " k " + k_factor + " sigma " + sigma_sm + " eps " + eps_r + " h " +
         h_lower_m + "/" + h_upper_m + " m d " + d_km + " km";
}

std::vector<ReferenceCase> load_reference_cases(const std::string& file_name, std::size_t expected_rows) {
  const std::string path = std::string(TERRA_TEST_DATA_DIR) + "/" + file_name;
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::vector<ReferenceCase> cases;
  std::string line;
  bool header_seen = false;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first line that is neither empty nor a comment is taken as the header, and its column
    // names are not checked.
    if (!header_seen) {
      header_seen = true;
      continue;
    }
    const std::vector<std::string> f = split_csv(line);
    if (f.size() != columns) {
      ADD_FAILURE() << "malformed reference row: " << line;
      continue;
    }
    // The fields fill the members by position, so a reordering in the struct must be matched here.
    // std::stod throws on a field that does not start with a number.
    ReferenceCase c{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8],
                    std::stod(f[9]), std::stod(f[10]), std::stod(f[11]), std::stod(f[12]),
                    std::stod(f[13]), std::stod(f[14])};
    cases.push_back(c);
  }
  EXPECT_EQ(cases.size(), expected_rows) << "rows read from " << path;
  return cases;
}

namespace {

// The dialog answers of a reference case: a table of the one distance.
std::string dialog_answers(const ReferenceCase& r) {
  // Minimum and maximum are the same distance, so 50 is typed as "50,1,50" and the table has one
  // row.
  return "REFERENCE\n" + r.freq_mhz + "\n" + r.erp_kw + "\n" + r.ipol + "\n" + r.k_factor + "\n" + r.sigma_sm +
         "\n" + r.eps_r + "\n" + r.h_lower_m + "\n" + r.h_upper_m + "\n" + r.d_km + ",1," + r.d_km + "\n";
}

std::unique_ptr<Run> run_dialog(console::Console& console) {
  auto run = std::make_unique<Run>();
  parameter_dialog(2, *run, console);
  // The dialog leaves the typed distance as the table's minimum; it is copied here to become the
  // current one.
  run->path.d_km = run->control.d_min_km;
  return run;
}

}  // namespace

std::unique_ptr<Run> reference_run(const ReferenceCase& r) {
  std::istringstream in(dialog_answers(r));
  std::ostringstream out;
  console::Console console(in, out, false);
  auto run = run_dialog(console);
  // The dialog must have run first: the effective radius and m_param come from it.
  run->path.theta = run->path.d_km / run->path.a_eff_km;
  run->norm.x_dist = run->norm.m_param * run->path.theta;
  return run;
}

DistanceResult compute_reference_case(const ReferenceCase& r) {
  std::istringstream in(dialog_answers(r));
  std::ostringstream out;
  DistanceResult result{};
  {
    // The inner scope ends the console before its stream is read, so the captured text also holds
    // what it may still write on destruction.
    console::Console console(in, out, false);
    auto run = run_dialog(console);
    compute_distance(*run, console);
    result.method_code = static_cast<int>(run->norm.method_code);
    result.w = run->atten_w;
    result.extended_path = extended_path_taken(*run);
  }
  result.console_output = out.str();
  return result;
}

}  // namespace terra::testing
