#pragma once

#include <streambuf>

namespace terra::bench {

// Discards what it is given, like /dev/null, without a system call.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return c; }
};

}  // namespace terra::bench
