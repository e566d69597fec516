#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace terra::batch {

// Where a name leads once its symbolic links are followed: the name that is
// no link (the link's target, or the name itself), and its status if it
// exists; none there for a link whose target does not exist yet (a dangling
// link), which is where a new file goes. A relative target is taken from
// the folder of the link that holds it, as the system does.
struct LinkTarget {
  std::string path;
  std::optional<struct stat> status;
};

// At most this many links are followed, as the system itself allows.
inline constexpr int max_links_followed = 40;

// Throws OutputError for a chain of more links than that, or a name whose
// folder cannot be searched (a folder that does not exist is no error: the
// file cannot be made there, which the caller reports).
LinkTarget link_target(const std::string& path);

}  // namespace terra::batch
