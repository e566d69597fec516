#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>

#include "terra/console/console.hpp"

namespace terra::console {
namespace {

// A console on string streams, not interactive: an ended input stays ended.
struct ConsoleFixture : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Console console{in, out, false, err};

  std::string shown() {
    console.flush();
    return out.str();
  }
  int stop_status() {
    try {
      console.stop();
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }
};

const Format prompt{lit(" PROMPT [5]")};

TEST_F(ConsoleFixture, FormatStartingWithSlashAfterAnAnswerShowsOneEmptyLine) {
  in.str("5\n6\n");
  Real value;
  console.write(prompt);
  console.read_list({value});
  console.write(Format{slash(), lit(" NEXT")});
  console.read_list({value});
  console.write(Format{lit(" LAST")});
  // The typed answer ends its own line (the Enter key), so after the read
  // the empty record adds one empty line; a record without it follows at once.
  EXPECT_EQ(shown(), "PROMPT [5]\r\n\r\nNEXT\r\nLAST");
}

TEST_F(ConsoleFixture, RecordsOfOneWriteAndTheDeferredLineEnd) {
  console.write(Format{slash(), lit(" TITLE"), slash(), skip(5), lit("INDENTED"), slash()});
  console.write(Format{lit(" AFTER")});
  // Empty first record, the title, the indented line (5X covers the control
  // column), an empty last record; each record's line end waits for the next.
  EXPECT_EQ(shown(), "\r\nTITLE\r\n    INDENTED\r\n\r\nAFTER");
}

TEST_F(ConsoleFixture, CarriageControlCharacters) {
  struct Case {
    const char* name;
    const char* first;   // the record written first, "" for none
    const char* second;  // the record under test
    const char* expected;
  };
  const Case cases[] = {
      {"blank, line closed", "", " TEXT", "TEXT"},
      {"blank, line open", " A", " TEXT", "A\r\nTEXT"},
      {"0, line closed", "", "0TEXT", "\r\nTEXT"},
      {"0, line open", " A", "0TEXT", "A\r\n\r\nTEXT"},
      {"1, line closed", "", "1TEXT", "\r\n\f\b \rTEXT"},
      {"1, line open", " A", "1TEXT", "A\r\n\f\b \rTEXT"},
      {"+, line open", " A", "+TEXT", "A\rTEXT"},
      {"+, line closed", "", "+TEXT", "\rTEXT"},
      {"other character", " A", "XTEXT", "A\r\nTEXT"},
  };
  for (const Case& c : cases) {
    std::istringstream no_input;
    std::ostringstream screen;
    {
      Console fresh(no_input, screen, false);
      if (*c.first != '\0') fresh.write(Format{lit(c.first)});
      fresh.write(Format{lit(c.second)});
    }
    EXPECT_EQ(screen.str(), c.expected) << c.name;
  }
}

TEST_F(ConsoleFixture, SkippedColumnsAtTheEndOfARecordWriteNothing) {
  const Format row{skip(10), F(9, 2), skip(1), F(8, 1), skip(8), F(6, 1), skip(8), F(7, 2)};
  console.write(row, {10.0f, 89.5f, 66.4f, 72.45f});
  console.write(Format{lit(" A"), skip(5), slash(), skip(3), slash(), lit(" B"), skip(2)});
  EXPECT_EQ(shown(),
            "             10.00     89.5          66.4          72.45\r\n"
            "A\r\n\r\nB");
}

TEST_F(ConsoleFixture, WriteThatRunsOutOfValuesStopsAtTheNextDataField) {
  const Format format{lit(" X="), F(5, 1), lit(" Y="), slash(), lit(" Z"), skip(2), F(5, 1), lit(" W")};
  console.write(format, {1.0f});
  EXPECT_EQ(shown(), "X=  1.0 Y=\r\nZ");
}

TEST_F(ConsoleFixture, RowWithoutDecibelValues) {
  const Format row{skip(10), F(9, 2), skip(1), F(8, 1), skip(8), F(6, 1), skip(8), F(7, 2)};
  console.write(row, {10.0f, Value::unshowable(), Value::unshowable(), 72.45f});
  EXPECT_EQ(shown(), "             10.00 ********        ******          72.45");
}

// A fixed record built in place shows what the format engine shows for the
// format declared by hand and for the record's own: after a closed or an
// open line, for values with asterisks, signed zeros and carries, and over
// enough rows to pass the flush.
constexpr FixedRecord<4> record({{{10, 9, 2}, {1, 8, 1}, {8, 6, 1}, {8, 7, 2}}});
static_assert(record.length() == 57);

TEST(FixedRecordWrite, ShowsWhatTheFormatShows) {
  const Format declared{skip(10), F(9, 2), skip(1), F(8, 1), skip(8), F(6, 1), skip(8), F(7, 2)};
  struct Row {
    std::optional<float> d, e, tx, fs;
  };
  const Row rows[] = {
      {10.0f, 89.5f, 66.4f, 72.45f},
      {10.0f, std::nullopt, std::nullopt, 72.45f},
      {9999.995f, -0.04f, -0.004f, 99.995f},       // carries; a signed and an unsigned zero
      {1e5f, -1234567.0f, 1e6f, -100.0f},          // every field too wide
      {0.005f, -0.0f, 9999.94f, 0.0f},
      {std::numeric_limits<float>::infinity(), 1e-30f, -99999.9f, 12345.67f},
  };
  for (const Format& row : {declared, record.format()})
   for (const bool open_line : {false, true}) {
    std::istringstream no_input;
    std::ostringstream engine_out, fixed_out;
    {
      Console engine(no_input, engine_out, false), fixed(no_input, fixed_out, false);
      if (open_line) {
        engine.write(prompt);
        fixed.write(prompt);
      }
      for (int pass = 0; pass < 2000; ++pass) {
        for (const Row& r : rows) {
          const auto value = [](std::optional<float> v) { return v ? Value(*v) : Value::unshowable(); };
          engine.write(row, {value(r.d), value(r.e), value(r.tx), value(r.fs)});
          fixed.write_fixed<record>({r.d, r.e, r.tx, r.fs});
        }
      }
      engine.write(prompt);
      fixed.write(prompt);
    }
    EXPECT_EQ(fixed_out.str(), engine_out.str()) << "open line " << open_line;
  }
}

TEST_F(ConsoleFixture, StopEndsAnOpenLine) {
  console.write(prompt);
  EXPECT_EQ(stop_status(), 0);
  EXPECT_EQ(out.str(), "PROMPT [5]\r\nStop - Program terminated.\r\n");
}

TEST_F(ConsoleFixture, StopAfterARead) {
  in.str("3\n");
  int32_t choice = 0;
  console.write(prompt);
  console.read_list({choice});
  EXPECT_EQ(stop_status(), 0);
  EXPECT_EQ(out.str(), "PROMPT [5]\r\nStop - Program terminated.\r\n");
}

TEST_F(ConsoleFixture, EndOfInputAtATextReadIsTheFatalInputError) {
  console.write(Format{slash(), lit(" ENTER CASE ID (<21 CHAR.)")});
  int status = -1;
  try {
    console.read_text(20);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "\r\nENTER CASE ID (<21 CHAR.)\r\n");
  const std::string report = err.str();
  EXPECT_EQ(report.rfind("\r\n", 0), 0u) << report;
  EXPECT_NE(report.find("read from the console"), std::string::npos) << report;
  EXPECT_NE(report.find("end of file"), std::string::npos) << report;
}

TEST_F(ConsoleFixture, TextReadTakesTwentyCharactersAsTyped) {
  in.str("/\nA,B/C D\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n7 8\n");
  EXPECT_EQ(console.read_text(20), "/                   ");
  EXPECT_EQ(console.read_text(20), "A,B/C D             ");
  EXPECT_EQ(console.read_text(20), "ABCDEFGHIJKLMNOPQRST");
  // The rest of the long line was discarded: the next read takes the next line.
  int32_t value = 0;
  EXPECT_EQ(console.read_list({value}), ReadOutcome::ok);
  EXPECT_EQ(value, 7);
}

TEST_F(ConsoleFixture, ListReadsTakeCrLfLinesAndDiscardTheRest) {
  in.str("12 7\r\n\r\n9,\r\n");
  Real first, second;
  EXPECT_EQ(console.read_list({first}), ReadOutcome::ok);
  EXPECT_EQ(console.read_list({second}), ReadOutcome::ok);
  EXPECT_EQ(first.value(), 12.0f);
  EXPECT_EQ(second.value(), 9.0f);
  EXPECT_EQ(console.read_list({second}), ReadOutcome::end_of_input);
  EXPECT_TRUE(console.input_exhausted());
}

// An input that hands out its characters only after noting what the screen
// showed at that moment.
class WatchingBuffer : public std::streambuf {
 public:
  WatchingBuffer(std::string text, const std::ostringstream& screen) : text_(std::move(text)), screen_(screen) {}
  std::string shown_at_first_read;

 protected:
  int_type underflow() override {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (served_) return traits_type::eof();
    served_ = true;
    shown_at_first_read = screen_.str();
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  const std::ostringstream& screen_;
  bool served_ = false;
};

TEST(ConsoleReads, OutputIsFlushedBeforeTheRead) {
  std::ostringstream screen;
  WatchingBuffer keyboard("5\n", screen);
  std::istream in(&keyboard);
  Console console(in, screen, false);
  Real value;
  console.write(prompt);
  console.read_list({value});
  EXPECT_EQ(keyboard.shown_at_first_read, "PROMPT [5]\r\n");
  EXPECT_EQ(value.value(), 5.0f);
}

TEST(ConsoleReads, InteractiveEndOfFileIsClearedForTheNextRead) {
  struct Case {
    bool interactive;
    ReadOutcome second_read;
  };
  for (const Case c : {Case{true, ReadOutcome::ok}, Case{false, ReadOutcome::end_of_input}}) {
    std::stringstream keyboard;
    std::ostringstream screen;
    Console console(keyboard, screen, c.interactive);
    int32_t value = 0;
    EXPECT_EQ(console.read_list({value}), ReadOutcome::end_of_input);
    keyboard << "4\n";  // typed after the end of file
    EXPECT_EQ(console.read_list({value}), c.second_read) << "interactive " << c.interactive;
    EXPECT_EQ(value, c.second_read == ReadOutcome::ok ? 4 : 0);
    EXPECT_EQ(console.input_exhausted(), !c.interactive);
  }
}

// An input that gives its text, then fails as a device does: the file
// buffer of the standard library reports a failed read(2) by throwing, with
// the system's error code; memory can run out while a read holds a value.
class FailingDevice : public std::streambuf {
 public:
  enum class Failure { device, memory };
  FailingDevice(std::string text, Failure failure) : text_(std::move(text)), failure_(failure) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    if (failure_ == Failure::memory) throw std::bad_alloc();
    throw std::ios_base::failure("read error", std::error_code(EIO, std::system_category()));
  }

 private:
  std::string text_;
  Failure failure_;
};

// A read that fails mid-dialog is not an end of input: the run ends with
// the fatal input error, which names the failure, at either kind of read.
TEST(ConsoleReads, AFailedReadIsAFatalInputError) {
  using enum FailingDevice::Failure;
  struct Row {
    FailingDevice::Failure failure;
    bool interactive;
    bool text_read;
    const char* reason;
  } rows[] = {
      {device, false, false, "Input/output error"}, {device, true, false, "Input/output error"},
      {device, false, true, "Input/output error"},  {memory, false, false, "Cannot allocate memory"},
      {memory, true, true, "Cannot allocate memory"},
  };
  for (const Row& row : rows) {
    FailingDevice device("5\n", row.failure);
    std::istream in(&device);
    std::ostringstream screen;
    std::ostringstream report;
    Console console(in, screen, row.interactive, report);
    Real value;
    EXPECT_EQ(console.read_list({value}), ReadOutcome::ok);
    int status = -1;
    try {
      if (row.text_read) {
        console.read_text(20);
      } else {
        console.read_list({value});
      }
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 1) << row.reason;
    EXPECT_EQ(report.str(), std::string("\r\nFatal input error: a read from the console (standard input) failed: ") +
                                row.reason + ".\r\n");
  }
}

}  // namespace
}  // namespace terra::console
