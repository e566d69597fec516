// terra-batch as a process: refusals with their messages and exit statuses,
// faults, warnings, the output file and failed output, the same bytes for
// every number of threads, and the help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/program_process.hpp"

namespace terra::testing {
namespace {

namespace fs = std::filesystem;

// A scratch folder for the files of one test, removed afterwards.
struct Scratch {
  fs::path folder;
  Scratch() {
    char name[] = "/tmp/terra-batch-test-XXXXXX";
    // mkdtemp writes a unique suffix over the six X in place, so name has to be a writable array
    // and not a pointer to a literal. Tests running at the same time therefore get different
    // folders.
    folder = mkdtemp(name);
  }
  // remove_all is recursive, so it also clears what a killed run left in the folder.
  ~Scratch() { fs::remove_all(folder); }
  std::string file(const std::string& name, const std::string& text) const {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path goes to a child process. Binary mode keeps the bytes as given.
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
  }
};

// Counts newline characters, so a last line without one would not count. A header and 100 rows,
// each ended by a newline, give 101.
std::size_t count_lines(const std::string& text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); }

TEST(BatchProcess, RefusesBadOptionsNamingTheOptionTheValueAndTheRule) {
  const std::string k_rule =
      "terra-batch: --k: expected a number or a ratio of two positive numbers such as 4/3, got ";
  struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
  } refusals[] = {
      {{"--bogus"}, "--bogus"},
      {{"--freq"}, "--freq"},
      {{"--freq", "abc"}, "terra-batch: --freq: expected a number, got \"abc\"\n"},
      {{"--freq", "1e39"}, "terra-batch: --freq: number \"1e39\" is beyond the single-precision range\n"},
      {{"--freq", "nan"}, "terra-batch: --freq: expected a number, got \"nan\"\n"},
      {{"--freq", "0"}, "terra-batch: --freq: frequency must be > 0 MHz, got 0\n"},
      {{"--erp", "-1"}, "terra-batch: --erp: ERP must be > 0 kW, got -1\n"},
      {{"--k", "0"}, "terra-batch: --k: k factor must be > 0, got 0\n"},
      {{"--sigma", "0"}, "terra-batch: --sigma: conductivity must be > 0 S/m, got 0\n"},
      {{"--eps", "0.5"},
       "terra-batch: --eps: relative permittivity must be >= 1 (no ground is less permittive than free space), "
       "got 0.5\n"},
      {{"--pol", "3"}, "terra-batch: --pol: polarisation must be vertical, horizontal, v, h, 1 or 2, got \"3\"\n"},
      {{"--heights", "-1,5"}, "terra-batch: --heights: lower antenna height must be >= 0 m, got -1\n"},
      {{"--heights", "10,5"},
       "terra-batch: --heights: higher antenna height must be >= the lower antenna height (10 m), got 5\n"},
      {{"--heights", "10"}, "terra-batch: --heights: expected two heights lower,upper in m, got \"10\"\n"},
      {{"--dist", "0,1,10"}, "terra-batch: --dist: first distance must be > 0 km, got 0\n"},
      {{"--dist", "10,-1,100"}, "terra-batch: --dist: distance increment must be > 0 km, got -1\n"},
      {{"--dist", "10,100"}, "terra-batch: --dist: expected first,increment,last or one distance in km"},
      {{"--ground", "mars"}, "terra-batch: --ground: unknown ground \"mars\"; the grounds are sea-low, sea,"},
      {{"--ground", "sea", "--sigma", "1"}, "excludes"},
      {{"--path", "sea:20,land:-1"}, "terra-batch: --path: section length must be > 0 km, got -1\n"},
      {{"--path", "sea"}, "terra-batch: --path: a path section is ground:length_km, got \"sea\"\n"},
      {{"--path", "sea:50", "--ground", "land"}, "--path: the path gives the grounds"},
      {{"--path", "sea:1e-300"}, "terra-batch: --path: section length must be > 0 km, got 1e-300\n"},
      {{"--jobs", "0"}, "--jobs"},
      {{"--jobs", "0x10"},
       "terra-batch: --jobs: expected a whole number of worker threads from 1 to 1024, got \"0x10\"\n"},
      {{"--jobs", "1e1"}, "got \"1e1\"\n"},
      {{"--jobs", "+4"}, "got \"+4\"\n"},
      {{"--output", ""}, "terra-batch: --output: the output file name must not be empty"},
      {{"--k", "4/"}, k_rule + "\"4/\"\n"},
      {{"--k", "/3"}, k_rule + "\"/3\"\n"},
      {{"--k", "4/0"}, k_rule + "\"4/0\"\n"},
      {{"--k", "a/b"}, k_rule + "\"a/b\"\n"},
      {{"--format", "xml"}, "--format"},
      {{"no-such-file.csv"}, "terra-batch: cannot read no-such-file.csv: No such file or directory\n"},
  };
  for (const Refusal& r : refusals) {
    const ProcessResult result = run_batch_process(r.arguments);
    EXPECT_EQ(result.status, 2) << r.arguments[0] << ": " << result.err;
    EXPECT_NE(result.err.find(r.message), std::string::npos) << r.arguments[0] << ": " << result.err;
    EXPECT_EQ(result.out, "") << r.arguments[0];
  }
}

// A read that fails is a refusal of its own, not a crash and not an empty file.
TEST(BatchProcess, ACaseFileThatCannotBeReadIsRefused) {
  // On Linux a folder can be opened for reading and the error comes from the read itself, so this
  // reaches the failure after a successful open, which a missing file does not.
  const std::string folder = TERRA_TEST_DATA_DIR;
  struct Unreadable {
    const char* name;
    ProcessSetup setup;
    std::string message;
  } unreadable[] = {
      {"a folder as the case file", {.program = TERRA_BATCH_PATH, .arguments = {folder}},
       "terra-batch: cannot read " + folder + ": Is a directory\n"},
      {"a folder as standard input", {.input_path = folder, .program = TERRA_BATCH_PATH, .arguments = {"-"}},
       "terra-batch: cannot read standard input: Is a directory\n"},
  };
  for (const Unreadable& u : unreadable) {
    const ProcessResult result = run_process(u.setup);
    EXPECT_EQ(result.status, 2) << u.name;
    // The whole of standard error is compared, so a second message would fail the test too.
    EXPECT_EQ(result.err, u.message) << u.name;
    EXPECT_EQ(result.out, "") << u.name;
  }
}

TEST(BatchProcess, ReportsEveryBadLineOfAFileAndComputesTheGoodOnes) {
  const std::string cases =
      "id,freq,ground,sigma,h_upper,d_min,d_step,d_max\n"
      "good one,1,sea,,10,10,10,30\n"
      "bad number,x,sea,,10,10,10,30\n"
      "\n"
      "bad ground,1,mars,,10,10,10,30\n"
      "both grounds,1,sea,5,10,10,10,30\n"
      "bad height,1,,,-1,10,10,30\n"
      "bad step,1,land,,0,10,0,30\n"
      "too many,1,land,,0,10,10,30,4\n"
      "\"quoted, id\",2,,0.01,0,5,5,10\n"
      " \"  spaced  \" ,2,,0.01,0,5,5,10\n";
  const ProcessResult result = run_batch_process({"-"}, cases);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "terra-batch: standard input line 3, column 2 (freq): expected a number, got \"x\"\n"
            "terra-batch: standard input line 5, column 3 (ground): unknown ground \"mars\"; the grounds are "
            "sea-low, sea, fresh-water, land, wet, land-3ms, medium-dry, dry, very-dry, ice-1c, ice-10c\n"
            "terra-batch: standard input line 6, column 4 (sigma): give the ground either by name or by sigma "
            "and eps, not both\n"
            "terra-batch: standard input line 7, column 5 (h_upper): higher antenna height must be >= the lower "
            "antenna height (0 m), got -1\n"
            "terra-batch: standard input line 8, column 7 (d_step): distance increment must be > 0 km, got 0\n"
            "terra-batch: standard input line 9: 9 values, but the header names 8 columns\n");
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "case,d_km,e_dbu,tx_loss_db,fs_loss_db,db_atten,w_re,w_im,method,note");
  EXPECT_EQ(count_lines(result.out), 1u + 3 + 2 + 2);
  EXPECT_NE(result.out.find("\ngood one,30,"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n\"quoted, id\",10,"), std::string::npos) << result.out;
  // The blanks inside the quotes are the identifier's, those outside are not.
  EXPECT_NE(result.out.find("\n\"  spaced  \",10,"), std::string::npos) << result.out;
}

// Comment and blank lines hold no case but count in line numbers; a short
// line is refused, while an empty value takes the option's value.
TEST(BatchProcess, SkipsCommentAndBlankLinesAndRefusesAShortLine) {
  const std::string cases =
      "# planned cases\n"
      "id,freq,d_min,d_step,d_max\n"
      "  # an indented comment\n"
      "\n"
      "short,1,10\n"
      "defaults,,,,\n"
      "#commented,1,10,10,10\n"
      "last,1,10,10,20\n";
  const ProcessResult result = run_batch_process({"-", "--freq", "2", "--dist", "5"}, cases);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "terra-batch: standard input line 5: 3 values, but the header names 5 columns\n");
  EXPECT_EQ(count_lines(result.out), 1u + 1 + 2) << result.out;
  const ProcessResult alone = run_batch_process({"--freq", "2", "--dist", "5", "--id", "defaults"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_NE(result.out.find(alone.out.substr(alone.out.find('\n'))), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("commented"), std::string::npos) << result.out;
}

// 4/3 is the k of 1.3333333, from the option and from a case file alike.
TEST(BatchProcess, AKFactorMayBeARatio) {
  const ProcessResult decimal = run_batch_process({"--k", "1.3333333", "--dist", "100"});
  ASSERT_EQ(decimal.status, 0) << decimal.err;
  const ProcessResult ratio = run_batch_process({"--k", "4/3", "--dist", "100"});
  EXPECT_EQ(ratio.status, 0) << ratio.err;
  EXPECT_EQ(ratio.out, decimal.out);
  const ProcessResult column = run_batch_process({"-", "--dist", "100"}, "id,k\n1, 4/3 \n");
  EXPECT_EQ(column.status, 0) << column.err;
  EXPECT_EQ(column.out, decimal.out);
}

// Unlike a bad case line, a bad header ends the run with no output at all, since no later line can
// be read without knowing its columns. The empty input is refused for the same reason and does not
// count as a file of zero cases.
TEST(BatchProcess, RefusesAHeaderItCannotUse) {
  struct Header {
    const char* text;
    const char* message;
  } headers[] = {
      {"freq,colour\n1,red\n",
       "terra-batch: standard input line 1, column 2: unknown column \"colour\"; the columns are "
       "id,freq,erp,pol,k,sigma,eps,ground,h_lower,h_upper,d_min,d_step,d_max\n"},
      {"freq,freq\n1,2\n", "terra-batch: standard input line 1, column 2: column \"freq\" appears twice\n"},
      {"", "terra-batch: standard input: no header line naming the columns\n"},
      {"\"freq\n", "terra-batch: standard input line 1: a quoted field is not closed\n"},
  };
  for (const Header& h : headers) {
    const ProcessResult result = run_batch_process({"-"}, h.text);
    EXPECT_EQ(result.status, 2) << h.text;
    EXPECT_EQ(result.err, h.message) << h.text;
    EXPECT_EQ(result.out, "") << h.text;
  }
}

TEST(BatchProcess, ComputesACaseOutsideTheStatedRangeWithAWarning) {
  // Each warning has its own cause: 40 MHz is above 30, 25000 m is 25 km and above 20, and 0.5 km
  // is below 1. The lower height 0 is on the edge of the range and gives no warning.
  const ProcessResult result = run_batch_process({"--freq", "40", "--heights", "0,25000", "--dist", "0.5"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "terra-batch: the options: warning: frequency 40 MHz is outside the stated range, 0.03 to 30 MHz; "
            "computed all the same\n"
            "terra-batch: the options: warning: antenna height 25000 m is outside the stated range, 0 to 20 km; "
            "computed all the same\n"
            "terra-batch: the options: warning: distance 0.5 km is outside the stated range, 1 to 10 000 km; "
            "computed all the same\n");
  // The header and one row, because a single number after --dist means a single distance.
  EXPECT_EQ(count_lines(result.out), 2u);
}

// A path of 5e10 km overflows, where the console program stops with its
// fault report; the batch keeps the rows before it, names the line and the
// distance, and goes on with the next case.
TEST(BatchProcess, AFaultEndsItsCaseWithStatus3AndTheOtherCasesGoOn) {
  const std::string cases =
      "id,freq,d_min,d_step,d_max\n"
      "overflow,10,1e10,1e10,1e11\n"
      "after,1,10,10,20\n";
  const ProcessResult result = run_batch_process({"-", "--jobs", "2"}, cases);
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("terra-batch: standard input line 2 (case overflow): arithmetic fault: overflow at "
                            "5e+10 km; the rows before it are written\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("\noverflow,4e+10,"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("\noverflow,5e+10,"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nafter,20,"), std::string::npos) << result.out;
}

// Cases that reach every method, in an order that mixes short and long ones.
std::string many_cases() {
  std::string cases = "freq,pol,ground,h_lower,h_upper,d_min,d_step,d_max\n";
  const char* const grounds[] = {"sea", "land", "dry", "fresh-water", "ice-1c"};
  const char* const heights[] = {"0,0", "0,30", "10,300", "100,3000", "1000,20000"};
  const char* const frequencies[] = {"0.03", "0.3", "3", "30"};
  // Runs from 1 to 100 over 4 frequencies, 5 grounds and 5 height pairs, and picks the
  // polarisation and the distances below.
  int n = 0;
  for (const char* freq : frequencies)
    for (const char* ground : grounds)
      for (const char* h : heights) {
        ++n;
        // Odd n is vertical, even n horizontal. Every third case takes long distances, 10 to 5000
        // km by 50, and the others 1 to 60 km. As 5, 2 and 3 share no factor, any 30 cases in a
        // row join each height pair with both polarisations and both distance lists.
        cases += std::string(freq) + "," + (n % 2 ? "v" : "h") + "," + ground + "," + h +
                 (n % 3 ? ",1,1,60\n" : ",10,50,5000\n");
      }
  return cases;
}

TEST(BatchProcess, EveryNumberOfThreadsGivesTheSameBytes) {
  Scratch scratch;
  const std::string cases = scratch.file("cases.csv", many_cases());
  for (const char* format : {"csv", "jsonl", "table"}) {
    // The run on one thread is the reference for the other two. --inputs adds the input values to
    // the output, so their order and text are compared as well.
    const ProcessResult one = run_batch_process({cases, "--format", format, "--inputs", "--jobs", "1"});
    const ProcessResult eight = run_batch_process({cases, "--format", format, "--inputs", "--jobs", "8"});
    const ProcessResult three = run_batch_process({cases, "--format", format, "--inputs", "--jobs", "3"});
    // Without this stop, three runs refused alike would compare equal and the test would prove
    // nothing.
    ASSERT_EQ(one.status, 0) << one.err;
    // Guards against outputs that are equal because they are empty or cut short.
    EXPECT_GT(one.out.size(), 100000u) << format;
    // A plain truth check keeps a mismatch from printing two outputs of over 100000 bytes each.
    EXPECT_TRUE(one.out == eight.out) << format << ": --jobs 1 and --jobs 8 differ";
    EXPECT_TRUE(one.out == three.out) << format << ": --jobs 1 and --jobs 3 differ";
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(eight.status, 0);
  }
}

// A system that refuses every thread (here: each thread's stack, of the
// stack limit's size, is more than the system will map) leaves the work to
// the calling thread: the same rows, messages and status.
TEST(BatchProcess, ThreadsTheSystemRefusesLeaveTheWorkToTheCallingThread) {
  Scratch scratch;
  const std::string cases = scratch.file("cases.csv", many_cases());
  const std::string refusing = "ulimit -s 100000000";  // 100 GB a thread
  struct Run {
    const char* name;
    std::vector<std::string> arguments;
  } runs[] = {
      {"a file of cases", {cases, "--jobs", "8"}},
      {"a long single case", {"--freq", "1", "--dist", "1,1,5000", "--jobs", "8"}},
  };
  for (const Run& run : runs) {
    const ProcessResult threads = run_batch_process(run.arguments);
    const ProcessResult refused =
        run_process({.shell_setup = refusing, .program = TERRA_BATCH_PATH, .arguments = run.arguments});
    EXPECT_EQ(refused.status, threads.status) << run.name << "\n" << refused.err;
    EXPECT_TRUE(refused.out == threads.out) << run.name;
    EXPECT_EQ(refused.err, threads.err) << run.name;
  }
}

TEST(BatchProcess, AnOutputFileAppearsOnlyWhenComplete) {
  Scratch scratch;
  const fs::path file = scratch.folder / "rows.csv";
  const ProcessResult written = run_batch_process({"--dist", "1,1,100", "--output", file.string()});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  // The header and the 100 distances from 1 to 100 km. This file is the previous content that the
  // later runs in this test must leave alone.
  EXPECT_EQ(count_lines(file_contents(file.string())), 101u);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.folder), fs::directory_iterator{}), 1)
      << "no temporary file is left beside it";

  // A run stopped halfway leaves the previous file as it was.
  const std::string cases = scratch.file("long.csv", "freq,d_min,d_step,d_max\n" + [] {
    std::string lines;
    // Each case has (10000 - 1) / 0.5 + 1 = 19999 distances, so 400 of them make about 8 million
    // rows, far more than the time limit below allows.
    for (int i = 0; i < 400; ++i) lines += "1,1,0.5,10000\n";
    return lines;
  }());
  const ProcessResult stopped = run_process({.time_limit = std::chrono::milliseconds(300),
                                             .program = TERRA_BATCH_PATH,
                                             .arguments = {cases, "--jobs", "2", "--output", file.string()}});
  // Shows that the run was really cut off while working; had it finished, the next check would not
  // be about an interrupted run.
  EXPECT_TRUE(stopped.timed_out);
  EXPECT_EQ(count_lines(file_contents(file.string())), 101u);

  // So does a refused case, and it leaves no temporary file beside it (the
  // killed run above may have).
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted to make two listings
    // comparable.
    std::ranges::sort(names);
    return names;
  };
  // Taken after the killed run, so a temporary file left by it is in both listings and does not
  // count against the refused run.
  const std::vector<std::string> before = files();
  const ProcessResult refused = run_batch_process({"--freq", "-1", "--output", file.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(count_lines(file_contents(file.string())), 101u);
  EXPECT_EQ(files(), before);
}

TEST(BatchProcess, AnOutputNamedDashIsStandardOutput) {
  Scratch scratch;
  const ProcessResult plain = run_batch_process({"--dist", "1,1,5"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (const char* option : {"-o", "--output"}) {
    const ProcessResult dash = run_process({.shell_setup = "cd " + scratch.folder.string(),
                                            .program = TERRA_BATCH_PATH,
                                            .arguments = {"--dist", "1,1,5", option, "-"}});
    EXPECT_EQ(dash.status, 0) << option << ": " << dash.err;
    EXPECT_EQ(dash.out, plain.out) << option;
    EXPECT_FALSE(fs::exists(scratch.folder / "-")) << option << " - creates no file";
  }
}

// A link to a file replaces the file it names and stays a link; a replaced
// file keeps its mode; a pipe (like a device) is written directly, never
// replaced by a renamed file.
TEST(BatchProcess, AnOutputFileNamedByALinkOrAPipe) {
  Scratch scratch;
  const fs::path real = scratch.folder / "real.csv", link = scratch.folder / "link.csv";
  std::ofstream(real) << "old\n";
  // Mode 640 differs from the 600 of a file made by mkstemp and from the usual 644 of a new file,
  // so a replacement that lost the old mode would show.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target is relative and is resolved from the folder of the link, not from the working
  // directory of the program.
  fs::create_symlink("real.csv", link);
  EXPECT_EQ(run_batch_process({"--dist", "1,1,10", "--output", link.string()}).status, 0);
  // is_symlink looks at the link itself. Renaming a finished file onto the link's own name would
  // turn it into a regular file and leave real.csv with its old line.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(count_lines(file_contents(real.string())), 11u);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const fs::path pipe = scratch.folder / "pipe";
  // Has to be an ASSERT before the thread starts. Once reader runs, the checks are EXPECTs,
  // because returning early with an unjoined std::thread would end the whole test program.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string piped;
  // Opening a pipe for reading blocks until a writer opens it, so the reader needs a thread of its
  // own beside the run that writes.
  std::thread reader([&] { piped = file_contents(pipe.string()); });
  const ProcessResult through_pipe = run_batch_process({"--dist", "1,1,10", "--output", pipe.string()});
  // A reader still waiting for a writer (the run never opened the pipe) gets an end of file.
  if (const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) close(writer);
  // piped is written by the reader thread and may be looked at only after this join.
  reader.join();
  EXPECT_EQ(through_pipe.status, 0) << through_pipe.err;
  EXPECT_EQ(count_lines(piped), 11u);
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
  // The real file, the link and the pipe: no temporary file remains beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.folder), fs::directory_iterator{}), 3);
}

// Every name below the folder, a link shown with its target, sorted.
std::vector<std::string> folder_listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) name += " -> " + fs::read_symlink(entry.path()).string();
    names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

// A name that is a link, or whose folder is one, is written through its
// links: the file at their end is made or replaced, the links stay. Where
// that file cannot be made, the run fails with status 4 and changes nothing.
TEST(BatchProcess, AnOutputNameThatIsALinkIsWrittenThroughIt) {
  struct Through {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // (link, its target), in the scratch folder
    std::vector<std::string> folders;
    std::string output;      // the name given, in the scratch folder
    std::string written;     // the file that must hold the rows; empty: none
    Output standard_output;  // closed, for a link to descriptor 1
    std::string existing{};  // a file already there, to be replaced
  } cases[] = {
      {"a dangling link", {{"d/link.csv", "missing.csv"}}, {"d"}, "d/link.csv", "d/missing.csv", Output::file},
      {"a chain of links to a file", {{"a.csv", "b.csv"}, {"b.csv", "real/c.csv"}}, {"real"}, "a.csv",
       "real/c.csv", Output::file, "real/c.csv"},
      {"a link in a folder that is a link", {{"near", "far"}, {"far/up.csv", "../rows.csv"}}, {"far"},
       "near/up.csv", "rows.csv", Output::file},
      {"a loop of links", {{"loop1", "loop2"}, {"loop2", "loop1"}}, {}, "loop1", "", Output::file},
      {"a link into no folder", {{"link.csv", "none/rows.csv"}}, {}, "link.csv", "", Output::file},
      // As /dev/stdout is with standard output closed.
      {"a link to a closed descriptor", {{"stdout", "/proc/self/fd/1"}}, {}, "stdout", "", Output::closed},
  };
  for (const Through& t : cases) {
    Scratch scratch;
    for (const std::string& folder : t.folders) fs::create_directory(scratch.folder / folder);
    for (const auto& [link, target] : t.links) fs::create_symlink(target, scratch.folder / link);
    if (!t.existing.empty()) scratch.file(t.existing, "old\n");
    const std::vector<std::string> before = folder_listing(scratch.folder);
    const ProcessResult result = run_process({.output = t.standard_output,
                                              .program = TERRA_BATCH_PATH,
                                              .arguments = {"--dist", "1,1,10", "--output", (scratch.folder / t.output).string()}});
    std::vector<std::string> expected = before;
    if (!t.written.empty()) {
      EXPECT_EQ(result.status, 0) << t.name << "\n" << result.err;
      EXPECT_EQ(count_lines(file_contents((scratch.folder / t.written).string())), 11u) << t.name;
      if (!std::ranges::count(expected, t.written)) expected.push_back(t.written);
      std::ranges::sort(expected);
    } else {
      EXPECT_EQ(result.status, 4) << t.name << "\n" << result.err;
      EXPECT_TRUE(result.err.starts_with("terra-batch: cannot ")) << t.name << "\n" << result.err;
    }
    EXPECT_EQ(folder_listing(scratch.folder), expected) << t.name << ": the links stay, no temporary is left";
  }
}

TEST(BatchProcess, AnOutputThatCannotBeWrittenIsAFailureWithStatus4) {
  struct Failure {
    const char* name;
    ProcessSetup setup;
    const char* message;
  } failures[] = {
      {"full disk", {.output = Output::full_device, .program = TERRA_BATCH_PATH},
       "terra-batch: cannot write to standard output: No space left on device\n"},
      {"closed pipe", {.output = Output::broken_pipe, .program = TERRA_BATCH_PATH},
       "terra-batch: cannot write to standard output: Broken pipe\n"},
      {"no such folder",
       {.program = TERRA_BATCH_PATH, .arguments = {"--output", "/nonexistent-folder/rows.csv"}},
       "terra-batch: cannot create a temporary file beside /nonexistent-folder/rows.csv: No such file or "
       "directory\n"},
  };
  for (const Failure& f : failures) {
    // The setups with no arguments compute the default case, which is enough output to meet the
    // full device or the closed pipe.
    const ProcessResult result = run_process(f.setup);
    EXPECT_EQ(result.status, 4) << f.name;
    EXPECT_EQ(result.err, f.message) << f.name;
  }

  // A file beyond the file-size limit: neither it nor its temporary is left.
  Scratch scratch;
  const fs::path file = scratch.folder / "rows.csv";
  // The shell sets a limit of one block, at most 1024 bytes in common shells, which 1000 rows
  // exceed by far. Linux answers such a write with the signal SIGXFSZ, which by default kills the
  // process; reaching status 4 with a message means the program gets the write error instead.
  const ProcessResult limited = run_process({.shell_setup = "ulimit -f 1",
                                             .program = TERRA_BATCH_PATH,
                                             .arguments = {"--dist", "1,1,1000", "--output", file.string()}});
  EXPECT_EQ(limited.status, 4);
  // The message names the file the user asked for, not the temporary one being written.
  EXPECT_EQ(limited.err, "terra-batch: cannot write to " + file.string() + ": File too large\n");
  EXPECT_TRUE(fs::is_empty(scratch.folder));
}

// On a terminal (a pseudo-terminal of script(1)) standard error shows the
// progress line and erases it at the end; redirected, it shows nothing. The
// delay before the first line is set to none, so that a run of any speed
// shows it.
TEST(BatchProcess, ProgressLineOnlyOnATerminal) {
  Scratch scratch;
  std::string lines = "freq,d_min,d_step,d_max\n";
  for (int i = 0; i < 40; ++i) lines += "1,1,1,20\n";
  const std::string cases = scratch.file("cases.csv", lines);
  const std::string rows = (scratch.folder / "rows.csv").string();
  const std::string no_delay = "TERRA_BATCH_PROGRESS_DELAY_MS=0";
  const std::string command = no_delay + " " + TERRA_BATCH_PATH + " " + cases + " --jobs 2 --output " + rows;
  const ProcessResult terminal =
      run_process({.program = "/usr/bin/script", .arguments = {"-qec", command, "/dev/null"}});
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.out.find(" of 40 cases, "), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find(" cases/s, "), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find(" s left"), std::string::npos) << terminal.out;
  EXPECT_TRUE(terminal.out.ends_with("\r\x1b[K")) << terminal.out;
  EXPECT_EQ(count_lines(file_contents(rows)), 1u + 40u * 20u);

  const ProcessResult redirected = run_process({.shell_setup = "export " + no_delay,
                                                .program = TERRA_BATCH_PATH,
                                                .arguments = {cases, "--jobs", "2", "--output", rows}});
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.err, "");
}

TEST(BatchProcess, HelpListsEveryOptionTheGroundsAndTheExitStatuses) {
  const ProcessResult help = run_batch_process({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text :
       {"--freq MHZ", "--erp KW", "--pol POL", "--k RATIO", "--ground NAME", "--sigma S/M", "--eps RATIO",
        "--heights LOWER,UPPER", "--dist FIRST,STEP,LAST", "--path GROUND:KM,...", "--id", "--format", "--inputs",
        "--output", "--jobs", "--help", "--version", "=10", "=0.01", "=0,0", "=10,10,100", "=vertical",
        "sea-low      1        80", "ice-10c      1e-05    3", "Exit status: 0", "2 bad input", "3 a case stopped",
        "4 the output could not be written", "terra-batch --freq 1", "at most 65536 bytes", "at most 64 MiB",
        "become U+FFFD", "1 to 1024"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text << " in\n" << help.out;
  }
  const ProcessResult version = run_batch_process({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("terra-batch ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace terra::testing

namespace terra::testing {
namespace {

// --accuracy exact: the exact columns after method, the integral within the
// line of sight and the series beyond it, the domain marked, the distance
// as typed; a mixed path too.
TEST(BatchProcess, ExactAccuracyAddsRepresentationEstimateAndDomain) {
  const ProcessResult result = run_batch_process(
      {"--freq", "30", "--sigma", "5", "--eps", "80", "--heights", "10000,20000", "--dist", "250,500,1250",
       "--accuracy", "exact"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::istringstream lines(result.out);
  std::string header, outside, within, beyond;
  std::getline(lines, header);
  std::getline(lines, outside);
  std::getline(lines, within);
  std::getline(lines, beyond);
  EXPECT_EQ(header, "case,d_km,e_dbu,tx_loss_db,fs_loss_db,db_atten,w_re,w_im,method,note,"
                    "representation,error_estimate,within_domain");
  EXPECT_TRUE(outside.starts_with("1,250,")) << outside;
  EXPECT_TRUE(outside.ends_with(",0")) << outside;
  EXPECT_NE(within.find(",6,,contour_integral,"), std::string::npos) << within;
  EXPECT_TRUE(within.ends_with(",1")) << within;
  EXPECT_NE(beyond.find(",5,,residue_series,"), std::string::npos) << beyond;

  // The distance as typed, not its single-precision neighbour 898.2999877929688.
  const ProcessResult typed = run_batch_process({"--freq", "1", "--dist", "898.3", "--accuracy", "exact"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  EXPECT_NE(typed.out.find("\n1,898.3,"), std::string::npos) << typed.out;

  // A mixed path: the first section's rows are the ground's own, beyond it
  // no W, method or representation, but an estimate and the domain.
  const ProcessResult mixed =
      run_batch_process({"--freq", "1", "--path", "sea:20.1,land:30", "--dist", "10", "--accuracy", "exact"});
  ASSERT_EQ(mixed.status, 0) << mixed.err;
  std::istringstream mixed_lines(mixed.out);
  std::string in_sea, coast, end;
  std::getline(mixed_lines, header);
  std::getline(mixed_lines, in_sea);
  std::getline(mixed_lines, coast);
  std::getline(mixed_lines, end);
  EXPECT_NE(in_sea.find(",6,,contour_integral,"), std::string::npos) << in_sea;
  EXPECT_TRUE(coast.starts_with("1,20.1,")) << coast;
  EXPECT_TRUE(end.starts_with("1,50.1,")) << end;
  EXPECT_NE(end.find(",,,,,"), std::string::npos) << end;
  EXPECT_TRUE(end.ends_with(",1")) << end;
}

}  // namespace
}  // namespace terra::testing
