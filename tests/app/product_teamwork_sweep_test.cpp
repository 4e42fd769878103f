// Fault sweeps: each operation runs once as the host answers it, then once for each of its host
// calls failing in turn, then once for each of its host allocations failing in turn. Nothing
// raises, nothing is left behind, and a right or reservation is never granted on a failure.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/app/application.h"
#include "framework/app/product_lookup.h"
#include "framework/app/teamwork.h"
#include "framework/app/teamwork_panel.h"
#include "framework/io/product_query.h"
#include "framework/library/project.h"
#include "hostsim/core/memory.h"
#include "hostsim/library/parameter_exchange.h"
#include "hostsim/project/teamwork.h"
#include "product_context_fixture.h"
#include "project_host_fixture.h"

using namespace Archi_frame;
namespace tw = hostsim::teamwork;
namespace memory = hostsim::memory;

namespace {

// An upper limit for each kind of fault; a sweep normally stops sooner, at the first n that the
// operation doesn't reach.
constexpr uint64_t most_runs = 500;

// The steps run in the order prepare, run, finish for each pass. Finish has to give back what
// prepare and run took, since the add-on's live blocks are compared with the count from before
// prepare.
struct sweep_steps {
  std::function<void()> prepare;
  std::function<bool()> run;  // the operation's answer
  std::function<void()> finish = [] {};
  bool fails_closed = false;  // a failure never answers true
};

class product_context_sweep : public project_host_test {
 protected:
  // Raises n until a fault stays unfired: an operation with three host calls fails at n = 1, 2 and
  // 3, and the run with n = 4 goes through unfaulted and ends the loop. The same then happens for
  // allocations.
  void sweep(const sweep_steps& s) {
    const std::size_t start = held();
    s.prepare();
    EXPECT_TRUE(s.run()) << "the unfaulted run succeeds";
    s.finish();
    EXPECT_EQ(held(), start);
    int faulted = 0;
    for (const hostsim::fault_answer kind :
         {hostsim::fault_answer::code, hostsim::fault_answer::out_of_memory}) {
      const bool allocations = kind == hostsim::fault_answer::out_of_memory;
      for (uint64_t n = 1; n <= most_runs; ++n) {
        SCOPED_TRACE((allocations ? "allocation " : "host call ") + std::to_string(n));
        s.prepare();
        // Injected after prepare, so that n counts from the start of the operation itself.
        host().inject({allocations ? "allocation" : "", std::nullopt, n, host::err_generic, kind});
        bool answer = false;
        EXPECT_NO_THROW(answer = s.run());
        // Read before clear_faults, which would take the unfired fault away; clearing then lets
        // finish run without a failure.
        const bool fired = host().unfired_faults().empty();
        host().clear_faults();
        s.finish();
        EXPECT_EQ(held(), start);
        if (!fired) break;
        ++faulted;
        // Other operations may absorb a failed call and still succeed, so their answer isn't
        // checked.
        if (s.fails_closed) {
          EXPECT_FALSE(answer);
        }
      }
    }
    EXPECT_GT(faulted, 0);
  }

  std::optional<Archi_project> project_;
  // Version 4 matches the data stored in the prepare steps, so requests load it from the project
  // instead of filling the database.
  recording_context context_{4, true};
};

TEST_F(product_context_sweep, product_database_requests_and_lookups) {
  auto prepare = [&] {
    hostsim::module_data::reset();
    store_products(4, doors_and_frames);
    project_.emplace(0, &context_);
  };
  auto finish = [&] { project_.reset(); };
  sweep({prepare,
         [&] {
           Archi_product_ref ref = project_->get_product_database();
           const bool made = bool(ref);
           ref.release();
           return made;
         },
         finish});
  // Changed and unreleased: the lookup's own release writes it back.
  auto modified = [](Archi_product_ref ref) {
    // The reference is taken by value and ends here through its destructor, which lowers the count
    // without writing and leaves the change pending.
    ref->add_text("Added", "a", "", "", false, false, 0, false);
  };
  sweep({[&] {
           prepare();
           project_->get_product_database().release();
           modified(project_->get_product_database());
         },
         [&] {
           Archi_product_query query("Doors\\Frames", "", 0);
           return project_->find_product(&query) == 0 && query.result_count() == 1;
         },
         finish});
}

TEST_F(product_context_sweep, the_value_lookup) {
  Archi_application& app = the_application();
  sweep({[&] {
           hostsim::module_data::reset();
           store_products(4, doors_and_frames);
           app.set_product_context(&context_);
           app.get_project(0).get_product_database().release();
           Archi_product_ref ref = app.get_project(0).get_product_database();
           ref->add_text("Added", "a", "", "", false, false, 0, false);
         },
         [&] {
           int32_t count = 0;
           HostHandle values = nullptr, doubles = nullptr, text = nullptr;
           const uint16_t code = lookup_product_value("Doors", 0, "Frames", nullptr, 0, &count,
                                                      &values, &doubles, &text);
           if (code != 0) {
             // A failed lookup has to leave the handles null, because this branch frees nothing.
             EXPECT_EQ(values, nullptr);
             EXPECT_EQ(doubles, nullptr);
             EXPECT_EQ(text, nullptr);
             return false;
           }
           BMKillHandle(&values);
           BMKillHandle(&doubles);
           BMKillHandle(&text);
           return count == 1;
         },
         [&] {
           // The shared application outlives the test, while context_ is a fixture member, so the
           // pointer to it is taken back.
           app.close_project();
           app.set_product_context(nullptr);
         }});
}

TEST_F(product_context_sweep, the_edit_mode) {
  namespace ex = hostsim::parameter_exchange;
  ex::add_edit_mode_part();
  sweep({[&] {
           // A faulted run can leave the exchange open, and the next run must start from a closed
           // one.
           if (ex::is_open()) ex::close();
           project_.emplace(0, nullptr);
         },
         [&] { return project_->set_edit_mode_text(u"Cut", "Gr\xfcn") == host::no_error; },
         [&] { project_.reset(); }});
}

class teamwork_sweep : public product_context_sweep {
 protected:
  static constexpr int32_t code = 1030;
  void shared_with(int32_t status) {
    tw::reset();
    tw::current().shared = true;
    tw::grant(teamwork_object_guid(code), true, false);
    tw::set_lockable(teamwork_object_guid(code), status);
  }
};

TEST_F(teamwork_sweep, rights_reservations_and_releases_deny_on_failure) {
  // The final true sets fails_closed: an answer of true after a failed call would claim a right
  // that the host never confirmed.
  sweep({[&] { shared_with(1); }, [] { return has_teamwork_right(code); }, [] {}, true});
  sweep({[&] { shared_with(1); }, [] { return reserve_teamwork_object(code); }, [] {}, true});
  sweep({[&] { shared_with(2); }, [] { return release_teamwork_object(code); }, [] {}, true});
}

TEST_F(teamwork_sweep, the_panels_update) {
  sweep({[&] { shared_with(1); },
         [] {
           Archi_teamwork_panel panel(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 9100);
           // This allocation belongs to the run, so it can be the faulted one. The handle isn't
           // freed here: the memory check expects the panel to have given it back, after a failed
           // update too.
           HostHandle names = BMAllocateHandle(4, 2, 0);
           return names && panel.update(2, names);
         }});
}

}  // namespace
