// A fresh simulated host for the model benchmarks, holding one object whose 3D model is the
// given body; the benchmark's forwarders point at it while it lives.
#pragma once
#include <optional>
#include <utility>

#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/model3d/model3d.h"

class model_host {
 public:
  explicit model_host(hostsim::model3d::body body) {
    host::reset_table();
    host_.emplace();
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    host::element_record r;
    r.set<host::element_header::type>(6);
    const auto& e = host_->elements().add(r, {});
    index_ = e.index();
    hostsim::model3d::seed(e.guid(), {std::move(body)});
  }
  ~model_host() {
    host_.reset();
    host::reset_table();
  }
  model_host(const model_host&) = delete;
  model_host& operator=(const model_host&) = delete;
  // The object's index; its type is 6.
  int32_t index() const { return index_; }

 private:
  std::optional<hostsim::Host> host_;
  int32_t index_ = 0;
};
