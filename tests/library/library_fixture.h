// The library classes against the simulated host: the add-on is loaded (its unload checks for
// leaks), this program's forwarders reach the host, and the call log is on.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "framework/app/application.h"
#include "hostsim/library/library.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace library_test {

class library_fixture : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    // The walks here cover the standard parts alone, without the add-on's built-in ones.
    hostsim::library::clear();
    hostsim::library::add_standard_parts();
    connect_forwarders();
    host().set_call_log(true);
    handles_before_ = live_handles();
  }
  void TearDown() override {
    Archi_frame::the_application().close_project();
    EXPECT_EQ(live_handles(), handles_before_) << "a handle was not released";
    hostsim_fixture::TearDown();
  }

  int calls(const std::string& op) const {
    int n = 0;
    for (const auto& c : const_cast<library_fixture*>(this)->host().calls()) n += c.op == op;
    return n;
  }
  int family_calls(const std::string& op, const std::string& code) const {
    int n = 0;
    for (const auto& c : const_cast<library_fixture*>(this)->host().calls())
      n += c.op == op && c.args.rfind(code, 0) == 0;
    return n;
  }
  static std::size_t live_handles() {
    std::size_t n = 0;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      n += b.kind == "handle";
    return n;
  }
  static std::size_t live_objects() {
    std::size_t n = 0;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      n += b.kind == "object";
    return n;
  }

  // A part of the general object kind derived from the parent given.
  static hostsim::library::part& add_part(
      std::u16string name, std::string id,
      std::string parent = host::standard_subtype::general_object, uint32_t type = 4) {
    return hostsim::library::add({type, name, name + u".lpo", std::move(id), std::move(parent)});
  }
  // A made-up unique ID of the host's form whose GUIDs end in n.
  static std::string id_of(int n, int revision = 0) {
    char text[80];
    std::snprintf(text, sizeof text,
                  "{00000000-0000-0000-0000-%012d}-{00000000-0000-0000-0000-%012d}", n, revision);
    return text;
  }

 private:
  std::size_t handles_before_ = 0;
};

}  // namespace library_test
