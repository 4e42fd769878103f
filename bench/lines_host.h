// A fresh simulated host holding N lines, with the linked add-on code's forwarders pointed at it
// as the test kit does; and the sizes the element benchmarks run at.
#pragma once
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "host/drafting_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"

namespace bench_support {

class lines_host {
 public:
  explicit lines_host(int64_t n) {
    host::reset_table();
    host_.emplace(hostsim::options{.changes_outside_undo = true});
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    for (int64_t i = 0; i < n; ++i) {
      host::element_record r;
      r.set<host::element_header::type>(host::line::type);
      r.set<host::line::end_x>(double(i));
      guids_.push_back(host_->elements().add(r, {}).guid());
    }
  }
  ~lines_host() {
    host_.reset();
    host::reset_table();
  }
  lines_host(const lines_host&) = delete;
  lines_host& operator=(const lines_host&) = delete;
  const std::vector<host::guid>& guids() const { return guids_; }
  hostsim::Host& host() { return *host_; }

 private:
  std::optional<hostsim::Host> host_;
  std::vector<host::guid> guids_;
};

// N = 1,000 to 32,000, doubling.
inline void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t n = 1000; n <= 32000; n *= 2) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace bench_support
