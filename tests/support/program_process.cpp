#include "support/program_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace terra::testing {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

ProcessResult run_program_process(const std::string& typed) {
  char folder[] = "/tmp/terra-process-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string base(folder);
  std::ofstream(base + "/in", std::ios::binary) << typed;
  const std::string command = std::string("'") + TERRA_PROGRAM_PATH + "' < " + base + "/in > " + base +
                              "/out 2> " + base + "/err";
  const int raw = std::system(command.c_str());
  ProcessResult result{slurp(base + "/out"), slurp(base + "/err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  std::system(("rm -rf '" + base + "'").c_str());
  return result;
}

}  // namespace terra::testing
