// Fault sweeps: fail the n-th host call of an attribute operation for n = 1, 2, ... until a run
// in which no fault fired. Every run answers false, null or the composite memo error, or the
// right answer, and leaves no host memory behind.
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
  // Runs the operation with the n-th host call failing, each run in a fresh project context.
  void sweep(const std::function<void(Archi_project&)>& run) {
    uint64_t n = 1;
    for (; n <= most_runs; ++n) {
      SCOPED_TRACE(n);
      const std::size_t from = host().calls().size();
      host().inject({"", std::nullopt, n, host::code(0x81060099)});
      {
        Archi_project project(0, nullptr);
        run(project);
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
  sweep([](Archi_project& p) {
    Archi_attribute* layer = p.get_spec_cache().cached_attribute(2, 2);
    if (layer) {
      EXPECT_EQ(layer->name(), "Walls");
    }
  });
}

TEST_F(attribute_kinds_sweep, a_composite_core_thickness) {
  sweep([](Archi_project& p) {
    auto* wall = dynamic_cast<Archi_comp_wall*>(p.get_spec_cache().cached_attribute(1, 5));
    if (!wall) return;
    try {
      EXPECT_DOUBLE_EQ(wall->core_thickness(), 0.5);
    } catch (const Archi_exception& e) {
      EXPECT_EQ(e.details(), "Error retrieving composite memo data.");
    }
  });
}

TEST_F(attribute_kinds_sweep, a_layer_create) {
  int run = 0;
  sweep([&run](Archi_project& p) {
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
