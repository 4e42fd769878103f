// Fault sweeps: fail the n-th host call of an attribute operation for n = 1, 2, ... until a run
// in which no fault fired, host library calls included. Every run answers false, null, the
// composite memo error or the host's out-of-memory exception, or the right answer, and leaves no
// host memory behind.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "attribute_fixture.h"
#include "framework/base/exception.h"
#include "framework/library/comp_wall.h"
#include "framework/library/layer.h"

namespace {

using namespace Archi_frame;

constexpr uint64_t most_runs = 200;

class attribute_kinds_sweep : public attribute_test::attribute_fixture {
 protected:
  // The call that failed in this run so far, or empty.
  std::string faulted_since(std::size_t from) {
    for (std::size_t i = from; i < host().calls().size(); ++i)
      if (host().calls()[i].faulted) return host().calls()[i].op;
    return {};
  }
  // Runs the operation with the n-th host call failing, each run in a fresh project context.
  void sweep(const std::function<void(Archi_project&, std::size_t)>& run) {
    uint64_t n = 1;
    for (; n <= most_runs; ++n) {
      SCOPED_TRACE(n);
      const std::size_t from = host().calls().size();
      host().inject({"", std::nullopt, n, host::code(0x81060099)});
      try {
        Archi_project project(0, nullptr);
        run(project, from);
      } catch (const host::out_of_memory&) {
        // A project member the host memory could not hold.
      }
      host().clear_faults();
      EXPECT_THAT(testkit::live_addon_blocks(), ::testing::IsEmpty());
      bool fired = false;
      for (std::size_t i = from; i < host().calls().size(); ++i) fired |= host().calls()[i].faulted;
      if (!fired) break;
    }
    EXPECT_GT(n, 2u);
    EXPECT_LE(n, most_runs);
  }
};

TEST_F(attribute_kinds_sweep, a_cached_lookup) {
  sweep([](Archi_project& p, std::size_t) {
    Archi_attribute* layer = p.get_spec_cache().cached_attribute(2, 2);
    if (layer) {
      EXPECT_EQ(layer->name(), "Walls");
    }
  });
}

TEST_F(attribute_kinds_sweep, a_composite_core_thickness) {
  sweep([this](Archi_project& p, std::size_t from) {
    auto* wall = dynamic_cast<Archi_comp_wall*>(p.get_spec_cache().cached_attribute(1, 5));
    if (!wall) return;
    try {
      const double core = wall->core_thickness();
      // A handle whose size the host cannot tell is read as holding no whole skin.
      if (faulted_since(from) == "BMGetHandleSize")
        EXPECT_EQ(core, 0.0);
      else
        EXPECT_DOUBLE_EQ(core, 0.5);
    } catch (const Archi_exception& e) {
      EXPECT_EQ(e.details(), "Error retrieving composite memo data.");
    }
  });
}

TEST_F(attribute_kinds_sweep, a_layer_create) {
  int run = 0;
  sweep([&run](Archi_project& p, std::size_t) {
    const std::string name = "Sweep " + std::to_string(++run);
    Archi_specification& s = p.get_specification();
    host::attribute_record record;
    if (s.get_by_name(name, 2, record)) return;
    std::unique_ptr<Archi_layer> layer(Archi_layer::create(record, &s));
    if (!layer) return;
    EXPECT_EQ(layer->name(), name);
    EXPECT_GT(layer->index(), 3);
    layer->store(s);
  });
}

}  // namespace
