// The drafting classes' fixture: the attribute fixture's host (call log on, the application's
// project closed before the leak check) with the floor plan; no test may leave the host a
// problem (a handle released twice among them). What the tests read back of the host: whether
// the last write carried a memo, the writes since a mark, and the memo parts of a stored element.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "framework/elements/plan.h"
#include "library/attribute_fixture.h"

namespace drafting_test {

using namespace Archi_frame;

class drafting_fixture : public attribute_test::attribute_fixture {
 protected:
  void TearDown() override {
    plan_.reset();
    EXPECT_THAT(host().problems(), ::testing::IsEmpty());
    attribute_fixture::TearDown();
  }

  Archi_plan& plan() {
    if (!plan_) plan_.emplace(nullptr, 0, true);
    return *plan_;
  }
  // Whether the last create or change (any form) since the start carried a memo.
  std::string memo_of_last_write() {
    std::string out = "none";
    for (const auto& c : host().calls()) {
      int at = c.op == "element_create"           ? 1
               : c.op == "element_change_several" ? 3
               : c.op == "element_change"         ? 2
                                                  : -1;
      if (at < 0) continue;
      std::string rest = c.args;
      for (int i = 0; i < at; ++i) rest = rest.substr(rest.find(", ") + 2);
      out = rest.substr(0, rest.find(','));
    }
    return out;
  }
  int writes() {
    return calls_of("element_create") + calls_of("element_change_several") +
           calls_of("element_change");
  }
  // The stored element's memo part at the memo offset as text, empty without one.
  std::string stored_part(const host::guid& g, std::size_t offset) {
    const hostsim::stored_element* e = store().find(g);
    if (!e) return {};
    auto it = e->memo.find(offset);
    return it == e->memo.end() ? std::string() : std::string(it->second.begin(), it->second.end());
  }
  bool has_part(const host::guid& g, std::size_t offset) {
    const hostsim::stored_element* e = store().find(g);
    return e && e->memo.count(offset) > 0;
  }

 private:
  std::optional<Archi_plan> plan_;
};

}  // namespace drafting_test
