// A simulated project for the link engine: the add-on loaded, the test program's own copy of the
// engine answering the host's notifications through the test covering kind, slabs seeded with an
// outline, and the links, observers and elements the host keeps.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/coverings/engine/link_engine.h"
#include "host/construction_records.h"
#include "host/covering_records.h"
#include "host/forwarders.h"
#include "hostsim/project/attributes.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"
#include "kit/test_covering.h"

namespace link_engine_kit {

namespace eh = host::element_header;
namespace tc = testkit::test_covering;

// The trouble lines as the report window shows them, the memory line with its flag.
inline const std::string memory_short_line =
    "[flag 1] Coverings: not enough memory to finish updating the coverings.";
inline const std::string link_missing_line =
    "Coverings: a changed or deleted element has no valid link to its covering or host.";
inline const std::string too_many_links_line =
    "Coverings: an element is linked to more than two elements; the last links were used.";

class project : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    tc::reset();
    ASSERT_EQ(host_install_element_event_handler(&tc::on_element_event), 0);
  }
  void TearDown() override {
    tc::reset();
    hostsim::user_actions::current_options() = {};
    hostsim_fixture::TearDown();
  }

  hostsim::element_store& store() { return host().elements(); }

  // A slab whose outline starts at (x, y), at a level, on a layer.
  host::guid slab(double x, double y, double level = 0, int16_t layer = 1) {
    host::element_record r;
    r.set<eh::type>(tc::slab_type);
    r.set<eh::layer>(layer);
    r.set<tc::slab_level>(level);
    std::vector<unsigned char> coords(16 * 5, 0);
    const double points[4][2] = {{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y}};
    for (int i = 0; i < 4; ++i) std::memcpy(coords.data() + 16 * (i + 1), points[i], 16);
    hostsim::memo_parts memo{{host::element_memo::coords::offset, coords}};
    return store().add(r, memo).guid();
  }
  // Attaches a covering with the test kind inside an undo step; its GUID (null when none).
  host::guid attach(const host::guid& host_guid, bool side, uint32_t library_index = 1) {
    const bool opened = !host().undo_step_open();
    if (opened) {
      EXPECT_EQ(host_undo_open(u"Test Coverings"), host::no_error);
    }
    host::element_record settings = tc::settings(library_index);
    host::element_memo_record memo;
    const int32_t result =
        coverings::link_covering(tc::kind, host_guid, side, settings, memo, &tc::rebuild);
    host_dispose_element_memo(memo.data());
    if (opened) host_undo_close();
    return result == host::no_error ? settings.get<eh::guid>() : host::guid{};
  }

  // The links from an element as "type #index flags".
  std::vector<std::string> links_of(const host::guid& g) {
    std::vector<std::string> out;
    for (const auto& l : hostsim::element_links::from(g))
      out.push_back(name(l.to) + " " + std::to_string(l.flags));
    return out;
  }
  std::string name(const host::guid& g) {
    if (const hostsim::stored_element* e = store().find(g))
      return std::to_string(e->type()) + "#" + std::to_string(e->index());
    return "gone";
  }
  bool observed(const host::guid& g) { return store().is_observed(g); }
  bool exists(const host::guid& g) { return store().find(g) != nullptr; }
  host::element_record record_of(const host::guid& g) { return store().find(g)->record.full(); }
  // The slots the engine reads from an element.
  coverings::link_pair slots_of(const host::guid& g) {
    host::element_header_record h;
    h.set<eh::guid>(g);
    coverings::link_pair p;
    coverings::read_links(h.data(), p);
    return p;
  }
  int16_t add_layer(int16_t flags) {
    auto& layers = host().attributes();
    const auto& added = layers.add(2, "Layer " + std::to_string(layers.count(2) + 1));
    const int16_t index = added.record.get<host::attribute_header::index>();
    layers.set_layer_flags(index, flags);
    return index;
  }
  int16_t layer_flags(int16_t layer) { return host().attributes().layer_flags_of(layer); }
  std::vector<std::string> report_lines() {
    std::vector<std::string> out;
    for (const auto& t : host().transcript())
      if (t.kind == "report") out.push_back(t.text);
    return out;
  }
  // Moves an element onto a layer, as the user would.
  void put_on_layer(const host::guid& g, int16_t layer) {
    store().find(g)->record.set<eh::layer>(layer);
  }
};

}  // namespace link_engine_kit
