#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/scripted_run.hpp"

namespace terra {
namespace {

// Scripted sessions: tests/data/transcripts/NAME.in is what the user types,
// NAME.out the exact bytes the program writes to standard output.
std::string read_file(const std::string& name) {
  const std::string path = std::string(TERRA_TEST_DATA_DIR) + "/transcripts/" + name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Transcript, ScriptedSessionsReproduceTheirOutputExactly) {
  struct Row {
    const char* name;
    int status;
  } rows[] = {
      {"startup_defaults", 0},
  };
  for (const Row& row : rows) {
    const auto transcript = testing::run_whole_program(read_file(std::string(row.name) + ".in"));
    EXPECT_EQ(transcript.output, read_file(std::string(row.name) + ".out")) << row.name;
    EXPECT_EQ(transcript.status, row.status) << row.name;
  }
}

}  // namespace
}  // namespace terra
