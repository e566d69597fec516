#pragma once

// The version of terra: of the engine, its programs, the Python package and
// the CMake package. CMakeLists.txt reads its project version from the three
// numbers here.

#define TERRA_VERSION_MAJOR 1
#define TERRA_VERSION_MINOR 0
#define TERRA_VERSION_PATCH 0

// "1.0.0", made of the numbers above.
#define TERRA_VERSION_TEXT_OF(major, minor, patch) #major "." #minor "." #patch
#define TERRA_VERSION_TEXT(major, minor, patch) TERRA_VERSION_TEXT_OF(major, minor, patch)
#define TERRA_VERSION_STRING TERRA_VERSION_TEXT(TERRA_VERSION_MAJOR, TERRA_VERSION_MINOR, TERRA_VERSION_PATCH)
