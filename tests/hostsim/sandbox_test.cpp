// Files made without a host (a fuzz run puts its input straight into the file library) still go
// when the process ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hostsim/files/files.h"

namespace {

TEST(files_sandbox, a_process_without_a_host_leaves_no_sandbox) {
  int link[2];
  ASSERT_EQ(pipe(link), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(link[0]);
    hostsim::files::put_file("X:\\Host\\Add-Ons\\VeltraneTools\\Fuzz.Version", "14.0");
    const std::string where = hostsim::files::sandbox();
    const bool written = write(link[1], where.data(), where.size()) == ssize_t(where.size());
    close(link[1]);
    std::exit(written ? 0 : 1);
  }
  close(link[1]);
  std::string where;
  char buffer[256];
  for (ssize_t n; (n = read(link[0], buffer, sizeof buffer)) > 0;) where.append(buffer, n);
  close(link[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_FALSE(where.empty());
  EXPECT_FALSE(std::filesystem::exists(where)) << where;
}

}  // namespace
