// The link engine with the test covering kind on slabs: attaching, host changes (both sides,
// locked and hidden layers, failed rebuilds), covering changes, copies in one batch and
// deletions, as the simulated host keeps links, observers and elements.
#include <gmock/gmock.h>

#include <numbers>

#include "hostsim/elements/covering_services.h"
#include "link_engine_kit.h"

namespace {

using namespace link_engine_kit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace po = host::placed_object;
namespace ua = hostsim::user_actions;
constexpr double pi = std::numbers::pi;

class link_engine : public project {};

TEST_F(link_engine, link_covering_links_both_ways_in_the_side_slot) {
  const host::guid s = slab(2, 3, 1.5);
  const host::guid first = attach(s, true);
  const host::guid second = attach(s, false);
  ASSERT_FALSE(first.is_null());
  ASSERT_FALSE(second.is_null());
  EXPECT_THAT(links_of(s), ElementsAre("6#1 1", "6#2 2"));
  EXPECT_THAT(links_of(first), ElementsAre("8#1 1"));
  EXPECT_THAT(links_of(second), ElementsAre("8#1 2"));
  EXPECT_TRUE(observed(s));
  EXPECT_TRUE(observed(first));
  EXPECT_TRUE(observed(second));
  // Placed by the store step at the host's outline, level and story; turned by side.
  const host::element_record c = record_of(second);
  EXPECT_EQ(c.get<po::x>(), 2);
  EXPECT_EQ(c.get<po::y>(), 3);
  EXPECT_EQ(c.get<po::level>(), 1.5);
  EXPECT_DOUBLE_EQ(c.get<po::angle>(), pi / 2);
  EXPECT_EQ(c.get<host::covering_object::scale_x>(), 1.0);
  EXPECT_EQ(c.get<host::covering_object::library_index>(), 1u);
}

TEST_F(link_engine, a_second_covering_on_the_same_side_takes_the_slot) {
  const host::guid s = slab(0, 0);
  const host::guid old = attach(s, true);
  const host::guid other = attach(s, false);
  const host::guid replacement = attach(s, true);
  // The old covering stays in the project, unlinked from its side and unobserved; no link is
  // removed from the host.
  EXPECT_TRUE(exists(old));
  EXPECT_FALSE(observed(old));
  EXPECT_TRUE(observed(replacement));
  EXPECT_TRUE(observed(other));
  const coverings::link_pair slots = slots_of(s);
  EXPECT_EQ(slots.first, replacement);
  EXPECT_EQ(slots.second, other);
  EXPECT_THAT(links_of(s), ElementsAre("6#1 1", "6#2 2", "6#3 1"));
}

TEST_F(link_engine, a_failed_attach_links_nothing) {
  const host::guid s = slab(0, 0);
  tc::fail_rebuilds(1);
  EXPECT_TRUE(attach(s, true).is_null());
  EXPECT_THAT(links_of(s), IsEmpty());
  EXPECT_FALSE(observed(s));
}

TEST_F(link_engine, a_changed_host_gets_new_coverings_on_both_sides) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  ASSERT_TRUE(
      ua::change_settings(host(), s, [](host::element_record& r) { r.set<tc::slab_level>(2.0); }));
  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  const coverings::link_pair slots = slots_of(s);
  ASSERT_FALSE(slots.first.is_null());
  ASSERT_FALSE(slots.second.is_null());
  EXPECT_EQ(name(slots.first), "6#3");
  EXPECT_EQ(name(slots.second), "6#4");
  EXPECT_EQ(slots_of(slots.first).first, s);
  EXPECT_EQ(slots_of(slots.second).second, s);
  EXPECT_EQ(record_of(slots.first).get<po::level>(), 2.0);
  EXPECT_DOUBLE_EQ(record_of(slots.second).get<po::angle>(), pi / 2);
  EXPECT_TRUE(observed(slots.first));
  EXPECT_TRUE(observed(slots.second));
  // Rebuilt as new objects, moved into place, each with its own side.
  ASSERT_EQ(tc::rebuilds().size(), 4u);
  EXPECT_TRUE(tc::rebuilds()[2].side);
  EXPECT_FALSE(tc::rebuilds()[3].side);
  EXPECT_TRUE(tc::rebuilds()[2].create && tc::rebuilds()[2].move);
  EXPECT_THAT(report_lines(), IsEmpty());
}

TEST_F(link_engine, labels_follow_the_rebuilt_covering) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  host::element_record label;
  label.set<eh::type>(host::label::type);
  label.set<host::label::labelled_guid>(a);
  const host::guid old_label =
      store().add(label, {{host::element_memo::text::offset, {'L', 0}}}).guid();
  store().find(a)->record.set<host::covering_object::label_guid>(old_label);

  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  const host::guid rebuilt = slots_of(s).first;
  EXPECT_FALSE(exists(old_label));
  const host::guid new_label = record_of(rebuilt).get<host::covering_object::label_guid>();
  ASSERT_TRUE(exists(new_label));
  EXPECT_EQ(record_of(new_label).get<host::label::labelled_guid>(), rebuilt);
  EXPECT_TRUE(tc::rebuilds().back().with_label);
}

TEST_F(link_engine, a_covering_on_a_locked_layer_stays_while_the_other_is_rebuilt) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  const int16_t locked = add_layer(2);
  put_on_layer(b, locked);
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  EXPECT_FALSE(exists(a));
  EXPECT_TRUE(exists(b));
  const coverings::link_pair slots = slots_of(s);
  EXPECT_EQ(slots.second, b);
  EXPECT_EQ(name(slots.first), "6#3");
  EXPECT_TRUE(observed(b));
  EXPECT_EQ(layer_flags(locked), 2);
}

TEST_F(link_engine, a_covering_on_a_hidden_layer_is_shown_for_the_change) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const int16_t hidden = add_layer(1 | 8);
  put_on_layer(a, hidden);
  host().set_call_log(true);
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  EXPECT_FALSE(exists(a));
  EXPECT_EQ(name(slots_of(s).first), "6#2");
  // Shown (only the hidden flag cleared) for the delete and the rebuild, then as it was.
  std::vector<std::string> modified;
  for (const auto& c : host().calls())
    if (c.op == "attribute_modify") modified.push_back(c.args);
  EXPECT_EQ(modified.size(), 2u);
  EXPECT_EQ(layer_flags(hidden), 1 | 8);
}

TEST_F(link_engine, a_covering_on_a_hidden_and_locked_layer_stays_and_stays_hidden) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const int16_t layer = add_layer(1 | 2);
  put_on_layer(a, layer);
  host().set_call_log(true);
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  // Locked wins over hidden: the layer is not shown and the covering is neither rebuilt nor
  // deleted with its host.
  EXPECT_TRUE(exists(a));
  EXPECT_EQ(slots_of(s).first, a);
  ASSERT_TRUE(ua::remove(host(), {s}));
  EXPECT_TRUE(exists(a));
  for (const auto& c : host().calls()) EXPECT_NE(c.op, "attribute_modify") << c.args;
  EXPECT_EQ(layer_flags(layer), 1 | 2);
}

TEST_F(link_engine, a_failed_rebuild_keeps_the_old_covering_linked) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  tc::fail_rebuilds(1);
  const std::size_t elements_before = store().count(6);
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  // The first side failed: its old covering stays, linked and observed; the second was rebuilt.
  EXPECT_TRUE(exists(a));
  EXPECT_TRUE(observed(a));
  EXPECT_FALSE(exists(b));
  const coverings::link_pair slots = slots_of(s);
  EXPECT_EQ(slots.first, a);
  EXPECT_EQ(slots_of(a).first, s);
  EXPECT_EQ(name(slots.second), "6#3");
  EXPECT_EQ(std::size_t(store().count(6)), elements_before + 1);
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
}

// The rebuild stored a covering but the host refused its back link: the covering is deleted
// again rather than left in the project linked one way.
TEST_F(link_engine, a_rebuilt_covering_the_host_will_not_link_back_is_deleted) {
  const host::guid s = slab(0, 0);
  attach(s, true);
  const int32_t objects_before = store().count(6);
  host().inject({"element_link", std::nullopt, 1, host::err_generic});
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  ASSERT_EQ(store().count(6), objects_before + 1) << "one covering was stored by the rebuild";
  EXPECT_EQ(store().find(6, objects_before + 1), nullptr);
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
}

// The covering was rebuilt and linked back, but the host refused its own link to it: the new
// covering goes and the old one stays the host's.
TEST_F(link_engine, a_host_that_will_not_link_to_its_rebuilt_covering_keeps_the_old_one) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const int32_t objects_before = store().count(6);
  host().inject({"element_link", std::nullopt, 2, host::err_generic});
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  ASSERT_EQ(store().count(6), objects_before + 1) << "one covering was stored by the rebuild";
  EXPECT_EQ(store().find(6, objects_before + 1), nullptr);
  EXPECT_TRUE(exists(a));
  EXPECT_EQ(slots_of(s).first, a);
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
}

// A deleted host that holds no covering, and a covering changed whose host the host answers no
// link to: each tells the user once, without the memory line's flag.
TEST_F(link_engine, a_deleted_host_without_coverings_reports_one_line) {
  const host::guid s = slab(0, 0);
  store().observe(s);
  ASSERT_TRUE(ua::remove(host(), {s}));
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
}

TEST_F(link_engine, a_changed_covering_without_a_linked_host_reports_one_line) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  tc::reset();
  hostsim::element_links::set(a, {});
  ASSERT_TRUE(ua::change_settings(
      host(), a, [](host::element_record&) {}, 3));
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
  EXPECT_TRUE(tc::rebuilds().empty());
}

TEST_F(link_engine, a_host_without_coverings_reports_one_line) {
  const host::guid s = slab(0, 0);
  store().observe(s);
  ASSERT_TRUE(ua::change_settings(host(), s, [](host::element_record&) {}));
  EXPECT_THAT(report_lines(), ElementsAre(link_missing_line));
  EXPECT_TRUE(tc::rebuilds().empty());
}

// ---------------------------------------------------------------- covering changes

struct covering_change {
  const char* label;
  int32_t code;            // 3 a settings change, 4 an edit
  uint32_t library_index;  // after the change (1 before)
  uint32_t variation;      // after the change ('VSCV' before)
  double dx, turn;         // how far the user moved and turned it
  int32_t rebuilds;        // in place
  std::vector<std::string> edits;
  bool stays_linked;
};
void PrintTo(const covering_change& c, std::ostream* out) { *out << c.label; }

const covering_change covering_changes[] = {
    {"position_only_same_part", 4, 1, 'VSCV', 0.5, 0, 0, {}, true},
    {"settings_in_place", 3, 1, 'VSCV', 0, 0, 1, {}, true},
    {"part_changed_by_an_edit", 4, 2, 'VSCV', 0, 0, 1, {}, true},
    {"settings_after_a_move", 3, 1, 'VSCV', 0.5, 0, 1, {"DRAG"}, true},
    {"settings_after_a_tiny_move", 3, 1, 'VSCV', 5e-7, 0, 1, {}, true},
    {"settings_after_a_turn", 3, 1, 'VSCV', 0, 0.25, 1, {"ROTZ"}, true},
    {"settings_after_a_move_and_a_turn", 3, 1, 'VSCV', 2, 0.25, 1, {"DRAG", "ROTZ"}, true},
    {"another_signature", 3, 1, 'VWCV', 0, 0, 0, {}, false},
};

class link_engine_covering_change : public project,
                                    public ::testing::WithParamInterface<covering_change> {};

TEST_P(link_engine_covering_change, answers_as_the_table_says) {
  const covering_change& c = GetParam();
  const host::guid s = slab(1, 1);
  const host::guid a = attach(s, true);
  tc::reset();
  store().edits.clear();
  ASSERT_TRUE(ua::change_settings(
      host(), a,
      [&](host::element_record& r) {
        r.set<host::covering_object::library_index>(c.library_index);
        r.set<eh::variation>(c.variation);
        r.set<po::x>(r.get<po::x>() + c.dx);
        r.set<po::angle>(r.get<po::angle>() + c.turn);
      },
      c.code));
  EXPECT_TRUE(exists(a));
  EXPECT_EQ(int32_t(tc::rebuilds().size()), c.rebuilds);
  for (const auto& r : tc::rebuilds()) {
    EXPECT_FALSE(r.create);
    EXPECT_TRUE(r.move);
    EXPECT_EQ(r.host, s);
  }
  std::vector<std::string> edits;
  for (const auto& e : store().edits)
    edits.push_back({char(e.code >> 24), char(e.code >> 16), char(e.code >> 8), char(e.code)});
  EXPECT_EQ(edits, c.edits);
  if (c.rebuilds) {
    // Rebuilt in place: back at the host's outline, straight.
    EXPECT_EQ(record_of(a).get<po::x>(), 1);
    EXPECT_NEAR(record_of(a).get<po::angle>(), 0, 1e-12);
  }
  // Unlinked: neither is observed any more (no link is taken from the host).
  EXPECT_EQ(observed(a), c.stays_linked);
  EXPECT_EQ(observed(s), c.stays_linked);
}

// A covering on the host's second side is rebuilt in place from its host, on that side.
TEST_F(link_engine, a_second_side_covering_is_rebuilt_on_its_side_when_its_settings_change) {
  const host::guid s = slab(1, 1);
  const host::guid b = attach(s, false);
  tc::reset();
  ASSERT_TRUE(ua::change_settings(
      host(), b, [](host::element_record&) {}, 3));
  ASSERT_EQ(tc::rebuilds().size(), 1u);
  EXPECT_EQ(tc::rebuilds()[0].host, s);
  EXPECT_FALSE(tc::rebuilds()[0].side);
  EXPECT_FALSE(tc::rebuilds()[0].create);
  EXPECT_TRUE(exists(b));
  EXPECT_EQ(slots_of(s).second, b);
}

INSTANTIATE_TEST_SUITE_P(table, link_engine_covering_change, ::testing::ValuesIn(covering_changes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

// ---------------------------------------------------------------- copies

class link_engine_copies : public project, public ::testing::WithParamInterface<bool> {};

TEST_P(link_engine_copies, copied_hosts_and_coverings_are_linked_to_each_other) {
  ua::current_options().copies_inherit = GetParam();
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  const host::guid lone_host = slab(9, 9);
  const host::guid lone = attach(lone_host, true);
  std::vector<host::guid> copies;
  ASSERT_TRUE(ua::copy(host(), {s, a, b, lone}, &copies));
  ASSERT_EQ(copies.size(), 4u);
  const host::guid s2 = copies[0], a2 = copies[1], b2 = copies[2], lone2 = copies[3];
  EXPECT_EQ(slots_of(s2).first, a2);
  EXPECT_EQ(slots_of(s2).second, b2);
  EXPECT_EQ(slots_of(a2).first, s2);
  EXPECT_EQ(slots_of(b2).second, s2);
  EXPECT_TRUE(observed(s2));
  EXPECT_TRUE(observed(a2));
  EXPECT_TRUE(observed(b2));
  // A covering copied without its host starts unlinked and unobserved.
  EXPECT_FALSE(observed(lone2));
  if (!GetParam()) {
    EXPECT_THAT(links_of(lone2), IsEmpty());
  }
  // The originals are as they were.
  EXPECT_EQ(slots_of(s).first, a);
  EXPECT_EQ(slots_of(s).second, b);
  EXPECT_EQ(slots_of(lone_host).first, lone);
  EXPECT_EQ(tc::batch_copies().handle, nullptr);
}

TEST_P(link_engine_copies, a_copied_host_without_its_coverings_starts_unobserved) {
  ua::current_options().copies_inherit = GetParam();
  const host::guid s = slab(0, 0);
  attach(s, true);
  std::vector<host::guid> copies;
  ASSERT_TRUE(ua::copy(host(), {s}, &copies));
  // Its inherited links, if any, stay with the host; only the observation stops.
  EXPECT_FALSE(observed(copies[0]));
}

// At the batch end a copy is told a host by its header: a copied host whose header the host will
// not give is none, so neither it nor its copied coverings are linked.
TEST_P(link_engine_copies, a_copied_host_whose_header_cannot_be_read_stays_apart) {
  ua::current_options().copies_inherit = GetParam();
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  // The batch end reads the copies' headers last, in the order copied: count them in one copy.
  host().set_call_log(true);
  ASSERT_TRUE(ua::copy(host(), {s, a}));
  host().set_call_log(false);
  uint64_t headers = 0;
  for (const auto& c : host().calls()) headers += c.op == "element_get_header";
  ASSERT_GE(headers, 2u);
  host().inject({"element_get_header", std::nullopt, headers - 1, host::err_generic});
  std::vector<host::guid> copies;
  ASSERT_TRUE(ua::copy(host(), {s, a}, &copies));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(host().unfired_faults().empty());
  EXPECT_FALSE(slots_of(copies[0]).first == copies[1]);
  EXPECT_FALSE(slots_of(copies[1]).first == copies[0]);
  EXPECT_FALSE(observed(copies[1]));
  EXPECT_EQ(slots_of(s).first, a);
}

INSTANTIATE_TEST_SUITE_P(inheritance, link_engine_copies, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "copies_inherit" : "copies_fresh");
});

// ---------------------------------------------------------------- deletions

TEST_F(link_engine, a_deleted_covering_leaves_its_host) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  ASSERT_TRUE(ua::remove(host(), {a}));
  EXPECT_FALSE(exists(a));
  EXPECT_TRUE(observed(s));
  EXPECT_TRUE(slots_of(s).first.is_null());
  EXPECT_EQ(slots_of(s).second, b);
  ASSERT_TRUE(ua::remove(host(), {b}));
  EXPECT_FALSE(observed(s));
  EXPECT_THAT(report_lines(), IsEmpty());
}

TEST_F(link_engine, a_deleted_host_deletes_its_coverings) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  const int16_t locked = add_layer(2);
  put_on_layer(b, locked);
  ASSERT_TRUE(ua::remove(host(), {s}));
  EXPECT_FALSE(exists(s));
  EXPECT_FALSE(exists(a));
  // Not editable: left in place.
  EXPECT_TRUE(exists(b));
}

TEST_F(link_engine, a_deleted_host_leaves_a_filtered_covering) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  hostsim::covering_services::filter_out(a);
  int32_t first = 0, second = 0;
  ASSERT_EQ(host_undo_open(u"Delete"), host::no_error);
  coverings::links_on_host_deleted(tc::kind, s, first, second);
  host_undo_close();
  EXPECT_EQ(first, host::err_filtered);
  EXPECT_EQ(second, host::no_error);
  EXPECT_TRUE(exists(a));
}

TEST_F(link_engine, three_links_are_reported_and_the_last_first_slot_wins) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  const host::guid b = attach(s, false);
  const host::guid c = attach(s, true);
  coverings::link_pair p = slots_of(s);
  EXPECT_EQ(p.first, c);
  EXPECT_EQ(p.second, b);
  EXPECT_THAT(report_lines(), ElementsAre(too_many_links_line));
  EXPECT_TRUE(exists(a));
}

TEST_F(link_engine, link_answers_are_read_within_the_handle) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  attach(s, false);
  // The host claims four links and hands one over.
  hostsim::element_links::set(s, {a}, 4);
  coverings::link_pair p = slots_of(s);
  EXPECT_EQ(p.first, a);
  EXPECT_TRUE(p.second.is_null());
  EXPECT_THAT(report_lines(), IsEmpty());
  host().short_answer("element_get_links", 16);
  hostsim::element_links::set(s, {a, a}, 2);
  p = slots_of(s);
  EXPECT_EQ(p.first, a);
}

TEST_F(link_engine, find_linked_element_results) {
  const host::guid s = slab(0, 0);
  host::element_record h = record_of(s);
  EXPECT_EQ(coverings::find_linked_element(tc::kind, h.data(), true, 0, nullptr, nullptr), -1);
  const host::guid a = attach(s, true);
  EXPECT_EQ(coverings::find_linked_element(tc::kind, h.data(), true, 1, nullptr, nullptr), -3);
  host::element_header_record found;
  EXPECT_EQ(coverings::find_linked_element(tc::kind, h.data(), true, 0, &found, nullptr), 0);
  EXPECT_EQ(found.get<eh::guid>(), a);
  // A covering whose own first slot names a third element: the host's slot is emptied.
  const host::guid other = slab(5, 5);
  ASSERT_EQ(host_undo_open(u"Relink"), host::no_error);
  host::element_record c = record_of(a);
  coverings::write_links(c.data(), {other, {}});
  EXPECT_EQ(coverings::find_linked_element(tc::kind, h.data(), true, 0, nullptr, nullptr), -4);
  EXPECT_FALSE(observed(s));
  // Without the check, a slot naming an element gone answers 1.
  hostsim::element_links::keep_dangling_links(true);
  ASSERT_TRUE(ua::remove(host(), {other}));
  host::element_record ca = record_of(a);
  EXPECT_EQ(coverings::find_linked_element(tc::kind, ca.data(), false, 0, nullptr, nullptr), 1);
  EXPECT_EQ(coverings::host_type_of_covering(ca.data()), 0u);
  host_undo_close();
}

TEST_F(link_engine, host_type_of_covering_needs_exactly_one_link) {
  const host::guid s = slab(0, 0);
  const host::guid a = attach(s, true);
  EXPECT_EQ(coverings::host_type_of_covering(record_of(a).data()), 8u);
  EXPECT_EQ(coverings::host_type_of_covering(record_of(s).data()), 6u);
  attach(s, false);
  EXPECT_EQ(coverings::host_type_of_covering(record_of(s).data()), 0u);
}
