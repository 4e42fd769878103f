// A fault sweep over the file library: the operation runs once unfaulted, counting the library's
// calls, then once for every call with that call failing. After each run no host file object is
// left and the framework holds no more host memory than before; check sees the answer.
#pragma once
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>

#include "host/lib/files.h"
#include "hostsim/files/files.h"
#include "hostsim/core/memory.h"

namespace iotest {

struct sweep_steps {
  std::function<void()> prepare;
  std::function<bool()> run;  // true when the operation answered success
  std::function<void(bool answered, uint64_t call)> check;
};

inline int sweep_file_calls(const sweep_steps& s, int32_t code = host::err_access_denied) {
  namespace files = hostsim::files;
  auto live = [] { return hostsim::memory::live(hostsim::memory::origin::addon).size(); };
  s.prepare();
  uint64_t before = files::calls();
  EXPECT_TRUE(s.run()) << "the unfaulted run must succeed";
  s.check(true, 0);
  const uint64_t count = files::calls() - before;
  int failures = 0;
  for (uint64_t n = 1; n <= count; ++n) {
    s.prepare();
    const auto held = live();
    ::testing::internal::CaptureStderr();
    files::inject({"", n, code});
    bool answered = s.run();
    files::clear_faults();
    ::testing::internal::GetCapturedStderr();
    failures += !answered;
    s.check(answered, n);
    EXPECT_EQ(files::open_files(), 0) << "call " << n;
    EXPECT_EQ(live(), held) << "call " << n;
  }
  EXPECT_GT(count, 0u);
  return failures;
}

}  // namespace iotest
