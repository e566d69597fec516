// The version of the public header: its text made of its numbers, and the
// one that terra-batch --version gives.
#include "terra/version.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/program_process.hpp"

namespace terra::testing {
namespace {

TEST(Version, TextIsTheNumbers) {
  EXPECT_EQ(std::string(TERRA_VERSION_STRING), std::to_string(TERRA_VERSION_MAJOR) + "." +
                                                   std::to_string(TERRA_VERSION_MINOR) + "." +
                                                   std::to_string(TERRA_VERSION_PATCH));
}

TEST(Version, BatchCommandGivesTheHeadersVersion) {
  const ProcessResult version = run_batch_process({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "terra-batch " TERRA_VERSION_STRING "\n");
}

}  // namespace
}  // namespace terra::testing
