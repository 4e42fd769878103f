// The simulated Windows services: version information of files and UUID creation.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hostsim::windows {

// The version record the version functions answer for a file (at a host path, which must exist).
// Without one, the add-on's own file answers the add-on's 'VERS' 1 resource when it has one.
struct file_version {
  uint16_t major = 0, minor = 0, build = 0, revision = 0;
};
void set_file_version(const std::string& host_path, file_version v);
void clear_file_version(const std::string& host_path);
// What the version functions find for a host path: a test's record, else the resource, else
// nothing.
std::optional<file_version> version_of(const std::string& host_path);

// UUIDs come from a generator seeded at every fresh host (seed 1), so runs repeat; a test may
// reseed it. They are version-4 UUIDs (random form) with the RFC 4122 variant.
void seed_uuids(uint64_t seed);
// (UuidCreate and UuidToStringA fail through the host's fault registry, hostsim/core/faults.h: a
// faulted UuidCreate answers the fault's status and still makes the UUID for 0 and 1824.)

// The thread's structured-exception translator as the add-on last set it (null: none).
using se_translator = void (*)(uint32_t code, void* exception_pointers);
se_translator installed_translator();
// Forgets the translator: the library it points into is going away.
void forget_translator();

// Forgets records, the translator and the generator's state (a fresh host).
void reset();

}  // namespace hostsim::windows
