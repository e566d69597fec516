/*
 * Reads a whole transcript file in binary mode, so that line ends stay as stored; a failed open
 * fails the calling test.
 */
#include "support/transcript_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace terra::testing {

std::string transcript_file(const std::string& file_name) {
  const std::string path = std::string(TERRA_TEST_DATA_DIR) + "/transcripts/" + file_name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace terra::testing
