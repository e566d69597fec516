#include "batch/input/command_line.hpp"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <thread>

#include "batch/input/values.hpp"
#include "batch/output/number_text.hpp"
#include "batch/output/utf8_text.hpp"
#include "terra/grounds.hpp"
#include "terra/polarisation_names.hpp"
#include "terra/version.hpp"

namespace terra::batch {
namespace {

std::string shortest(double value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

// The case options: name, value name with unit, default, description.
struct CaseOption {
  const char* name;
  const char* value;
  std::string default_text;
  const char* description;
};

std::vector<CaseOption> case_option_table() {
  const Case start{};
  const DistanceRange range{};
  return {
      {"--freq", "MHZ", shortest(start.freq_mhz), "radio frequency in MHz"},
      {"--erp", "KW", shortest(start.erp_kw), "effective radiated power in kW"},
      {"--pol", "POL", std::string(polarisation_name(start.polarisation)),
       "polarisation: vertical, horizontal, v, h, 1 or 2"},
      {"--k", "RATIO", shortest(start.k_factor), "effective earth radius / true earth radius, or a ratio like 4/3"},
      {"--ground", "NAME", "", "named ground (below), in place of --sigma and --eps"},
      {"--sigma", "S/M", shortest(start.sigma_sm), "ground conductivity in S/m"},
      {"--eps", "RATIO", shortest(start.eps_r), "ground relative permittivity"},
      {"--heights", "LOWER,UPPER", shortest(start.h_lower_m) + "," + shortest(start.h_upper_m),
       "lower and higher antenna heights in m"},
      {"--dist", "FIRST,STEP,LAST",
       shortest(range.first_km) + "," + shortest(range.step_km) + "," + shortest(range.last_km),
       "distances in km, first, increment and last (or one distance D)"},
      {"--path", "GROUND:KM,...", "",
       "mixed path: sections from the transmitter, each a ground name or SIGMA/EPS and a length in km"},
  };
}

std::string grounds_text() {
  std::string text = "Named grounds (conductivity S/m, relative permittivity):\n";
  for (const Ground& ground : named_grounds()) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-12s %-8g %-4g %s\n", std::string(ground.name).c_str(), ground.sigma_sm,
                  ground.eps_r, std::string(ground.description).c_str());
    text += line;
  }
  return text;
}

const char* const footer_text =
    "A case file is CSV: a header line naming its columns from\n"
    "  id,freq,erp,pol,k,sigma,eps,ground,h_lower,h_upper,d_min,d_step,d_max\n"
    "(any subset, any order), then one case a line with as many values as the header;\n"
    "an empty value takes the option's value. Blank lines and lines starting with # are\n"
    "skipped. k, as --k, takes a number or a ratio such as 4/3; sigma and eps are\n"
    "numbers; ground is a name. A field in double quotes keeps its blanks. A line holds\n"
    "at most 65536 bytes (a longer one is a bad line); a case file that is not a regular\n"
    "file (a pipe, a device) at most 64 MiB.\n"
    "An identifier's bytes that are not UTF-8 become U+FFFD; its control characters are\n"
    "\\u escapes in JSON and U+FFFD in CSV, in the table and on standard error.\n"
    "\n"
    "Output columns: case,d_km,e_dbu,tx_loss_db,fs_loss_db,db_atten,w_re,w_im,method,note\n"
    "(--inputs adds freq,erp,pol,k,sigma,eps,h_lower,h_upper,path after case). Numbers are\n"
    "the shortest text that reads back to the computed single-precision value; a field\n"
    "below the single-precision range is empty (CSV) or null (JSON).\n"
    "--accuracy exact computes W as the smooth-sphere attenuation function itself, with no\n"
    "method approximation (numbers: the shortest text of the double; a mixed path sums exact\n"
    "rows), and adds the columns representation (residue_series or contour_integral),\n"
    "error_estimate (relative error of W or of the field; 1: no digit known, W = 0) and within_domain\n"
    "(1 where k d >= 10 and (h_lower + h_upper)/d <= 0.1, the small-angle theory's\n"
    "domain; 0 outside, where the row is computed all the same).\n"
    "\n"
    "Exit status: 0 all cases computed; 2 bad input (a bad option, a case file beyond its\n"
    "limits or the memory, or bad lines of the file, whose good lines are still computed);\n"
    "3 a case stopped on an arithmetic fault or the error function's overflow stop (its\n"
    "rows up to the fault are written); 4 the output could not be written (memory ran\n"
    "out as well). The highest that applies.\n"
    "\n"
    "Examples:\n"
    "  terra-batch --freq 1 --pol v --ground sea --heights 0,10 --dist 1,1,1000\n"
    "  terra-batch cases.csv --format jsonl --output rows.jsonl\n"
    "  terra-batch --freq 1 --path sea:20,land:30,sea:50 --dist 10,10,100\n";

// The number of worker threads asked for: a whole decimal number from 1 to
// 1024 (blanks around it allowed), read as strictly as every other number.
std::optional<std::size_t> parse_jobs(const std::string& text) {
  const std::string_view number = trim(text);
  std::size_t jobs = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), jobs);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || jobs < 1 || jobs > 1024)
    return std::nullopt;
  return jobs;
}

std::size_t default_jobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

struct Parser {
  CLI::App app{"terra-batch: ground-wave field strength over a smooth spherical earth, many cases at once.\n"
               "One case from the options, or one case a line of a CSV file.",
               "terra-batch"};
  Command command;
  std::vector<CaseOption> table = case_option_table();
  std::vector<std::string> texts = std::vector<std::string>(table.size());
  std::string format = "csv";
  std::string accuracy = "standard";
  std::string jobs;

  Parser() {
    app.set_version_flag("--version", std::string("terra-batch ") + TERRA_VERSION_STRING);
    app.add_option("file", command.case_file, "CSV file of cases, - for standard input")->type_name("FILE");
    app.add_option("--id", command.id, "case identifier of the case from the options (default: 1)")
        ->type_name("ID");
    for (std::size_t i = 0; i < table.size(); ++i) {
      CLI::Option* option = app.add_option(table[i].name, texts[i], table[i].description);
      option->type_name(table[i].value);
      if (!table[i].default_text.empty()) option->default_str(table[i].default_text);
    }
    app.get_option("--ground")->excludes("--sigma")->excludes("--eps");
    app.add_option("--format", format, "output format: csv, jsonl or table")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"csv", "jsonl", "table"}))
        ->capture_default_str();
    app.add_flag("--inputs", command.layout.inputs, "add the case's input columns");
    app.add_option("--accuracy", accuracy,
                   "standard: the six methods, the console's numbers; exact: the smooth-sphere function itself")
        ->check(CLI::IsMember({"standard", "exact"}))
        ->capture_default_str();
    app.add_option("--output,-o", command.output_file,
                   "output file, written under a temporary name in its folder (or, for a link, in its target's "
                   "folder) and renamed when complete; - or none: standard output")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](const std::string& name) {
              return name.empty() ? "the output file name must not be empty (without --output the rows go to "
                                    "standard output)"
                                  : std::string();
            },
            ""));
    command.jobs = default_jobs();
    app.add_option("--jobs,-j", jobs, "worker threads, a whole number from 1 to 1024 (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string& text) {
              return parse_jobs(text) ? std::string()
                                      : "expected a whole number of worker threads from 1 to 1024, got " +
                                            terra::batch::quoted(text);
            },
            ""))
        ->default_str(std::to_string(command.jobs));
    app.footer(grounds_text() + "\n" + footer_text);
  }

  void collect() {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (app.count(table[i].name) > 0) command.case_options.emplace_back(table[i].name, texts[i]);
    command.layout.format = format == "jsonl"   ? OutputFormat::jsonl
                            : format == "table" ? OutputFormat::table
                                                : OutputFormat::csv;
    command.layout.accuracy = accuracy == "exact" ? Accuracy::exact : Accuracy::standard;
    if (app.count("--jobs") > 0) command.jobs = *parse_jobs(jobs);
    if (command.output_file == "-") command.output_file.clear();
  }
};

}  // namespace

ParsedCommand parse_command_line(int argc, const char* const* argv) {
  Parser parser;
  try {
    parser.app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << parser.app.help() << std::flush;
    return {std::nullopt, std::cout ? exit_status::ok : exit_status::output_failed};
  } catch (const CLI::CallForVersion&) {
    std::cout << parser.app.version() << '\n' << std::flush;
    return {std::nullopt, std::cout ? exit_status::ok : exit_status::output_failed};
  } catch (const CLI::ParseError& error) {
    std::cerr << "terra-batch: " << visible(error.what()) << "\n(terra-batch --help lists the options)\n";
    return {std::nullopt, exit_status::bad_input};
  }
  parser.collect();
  return {std::move(parser.command), exit_status::ok};
}

}  // namespace terra::batch
