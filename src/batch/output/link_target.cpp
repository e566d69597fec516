#include "batch/output/link_target.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/output/output_file.hpp"

namespace terra::batch {
namespace {

// The text of a link.
std::string read_link(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t size = readlink(path.c_str(), target.data(), target.size());
    if (size < 0) throw OutputError("cannot read the link " + path + ": " + std::strerror(errno));
    if (static_cast<std::size_t>(size) < target.size()) {
      target.resize(static_cast<std::size_t>(size));
      return target;
    }
    target.resize(2 * target.size());
  }
}

// The folder part of a name, with its final slash; empty for a bare name.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

LinkTarget link_target(const std::string& path) {
  std::string current = path;
  for (int followed = 0; followed <= max_links_followed; ++followed) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return {current, std::nullopt};
      throw OutputError("cannot resolve " + path + ": " + std::strerror(errno));
    }
    if (!S_ISLNK(status.st_mode)) return {current, status};
    const std::string target = read_link(current);
    current = target.starts_with('/') ? target : folder_of(current) + target;
  }
  throw OutputError("cannot resolve " + path + ": " + std::strerror(ELOOP));
}

}  // namespace terra::batch
