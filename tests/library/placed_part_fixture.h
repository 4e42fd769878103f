// Placed library parts against the simulated host: a floor plan, the library's general object
// (index 9) with default sizes and parameters, helpers for parameters the host keeps and a
// parameter script, and no standard subtype IDs left over from another test.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "framework/elements/plan.h"
#include "framework/library/lib_part.h"
#include "framework/library/object.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"
#include "hostsim/elements/placed_parts.h"

namespace placed_part_test {

namespace lib = hostsim::library;

inline hostsim::stored_parameter parameter(uint32_t type, const std::string& name, double value) {
  hostsim::stored_parameter p;
  p.record.set<host::parameter::type_code>(type);
  std::memcpy(p.record.data() + host::parameter::name_offset, name.data(), name.size());
  p.record.set<host::parameter::number>(value);
  return p;
}
inline hostsim::stored_parameter length(const std::string& name, double value) {
  return parameter(2, name, value);
}
inline hostsim::stored_parameter lengths(const std::string& name,
                                         const std::vector<double>& values) {
  hostsim::stored_parameter p = length(name, 0);
  p.record.set<host::parameter::type_modifier>(host::parameter::array_modifier);
  p.record.set<host::parameter::rows>(int32_t(values.size()));
  p.record.set<host::parameter::columns>(1);
  p.array_data.resize(8 * values.size());
  if (!values.empty()) std::memcpy(p.array_data.data(), values.data(), p.array_data.size());
  p.has_array = true;
  return p;
}

// The script of a covering part: "ac_width" becomes twice "ac_length".
inline void double_the_length(hostsim::parameter_list& list) {
  const hostsim::stored_parameter* l = hostsim::find_parameter(list, "ac_length");
  for (auto& p : list)
    if (l && p.name() == "ac_width") p.record.set<host::parameter::number>(2 * l->number());
}

constexpr int32_t general_object = 9;

// For fault sweeps: the project's context with its library, library cache and attribute cache
// (and its plan, when asked), which raises the host's out-of-memory exception when it cannot be
// made, as the callback guard expects; false, with the context closed, when that happened.
inline bool project_made(bool with_plan = false) {
  try {
    Archi_frame::Archi_project& project = Archi_frame::the_application().get_project();
    if (with_plan) project.get_plan();
    project.get_library();
    project.get_lib_cache();
    project.get_spec_cache();
    return true;
  } catch (...) {
    Archi_frame::the_application().close_project();
    return false;
  }
}

class placed_part_fixture : public attribute_test::attribute_fixture {
 protected:
  void SetUp() override {
    attribute_fixture::SetUp();
    Archi_frame::Archi_lib_part::forget_standard_subtypes();
    auto& part = *lib::find(general_object);
    part.a = 2.0;
    part.b = 0.5;
    part.parameters = {length("ac_length", 1.0), length("ac_width", 0.0),
                       lengths("ac_list", {0.1, 0.2}), parameter(4, "zzyzx", 1.25)};
  }
  void TearDown() override {
    Archi_frame::Archi_lib_part::forget_standard_subtypes();
    attribute_fixture::TearDown();
  }
  // A stored object of the general object with its default parameters and two gables.
  const hostsim::stored_element& seed_object() {
    host::element_record r;
    r.set<host::object::library_index>(general_object);
    hostsim::memo_parts memo;
    hostsim::keep_parameter_list(lib::find(general_object)->parameters, memo);
    memo[host::element_memo::gables::offset] = std::vector<unsigned char>(2 * 88, 7);
    return seed(host::object::type, r, std::move(memo));
  }
  // The number of calls of an operation, or of a family code ("'OPAR'"), since the last mark.
  int family_calls_of(const std::string& code) {
    int n = 0;
    const auto& calls = host().calls();
    for (std::size_t i = mark_; i < calls.size(); ++i)
      n += calls[i].op == "utility_call" && calls[i].args.rfind(code, 0) == 0;
    return n;
  }
  void mark_calls() {
    mark();
    mark_ = host().calls().size();
  }
  Archi_frame::Archi_plan plan_{nullptr, 0, true};

 private:
  std::size_t mark_ = 0;
};

}  // namespace placed_part_test
