// The element base: construction and copies, header accessors, the attribute dispatch and slot
// pattern, the write-back rules against the simulated host's store, and reading.
#include <gmock/gmock.h>

#include <functional>

#include "element_support.h"
#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using namespace element_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace eh = host::element_header;

// Only type, index and the first GUID byte are set; the other fields keep what the record starts
// with. Two headers made with different guid_byte values therefore have different GUIDs.
host::element_header_record header_of(uint32_t type, int32_t index, unsigned char guid_byte) {
  host::element_header_record h;
  h.set<eh::type>(type);
  h.set<eh::index>(index);
  host::guid g;
  g.bytes[0] = guid_byte;
  h.set<eh::guid>(g);
  return h;
}

// Relies on the header being the first eh::size bytes of an element record, so a plain byte copy
// fills it. The rest of the record stays as constructed.
host::element_record record_of(const host::element_header_record& h) {
  host::element_record r;
  std::memcpy(r.data(), h.data(), eh::size);
  return r;
}

class element_base_test : public testkit::element_fixture {
 protected:
  // The operations of the table called since the last look (library calls left out).
  std::vector<std::string> ops() {
    // Reads the log from seen_ on and then moves seen_ to its end, so every call is reported once.
    // Library calls are dropped from the result but still count as seen.
    std::vector<std::string> out;
    for (std::size_t i = seen_; i < host().calls().size(); ++i)
      if (host().calls()[i].slot) out.push_back(host().calls()[i].op);
    seen_ = host().calls().size();
    return out;
  }
  // Call this after the setup and right before the action under test. Calls already in the log are
  // skipped, which the exact call lists compared with ops() depend on.
  void watch() {
    host().set_call_log(true);
    seen_ = host().calls().size();
  }
  // Index of the first log entry that ops() has not looked at yet.
  std::size_t seen_ = 0;
};

// ---- Construction, copies, accessors ----

TEST_F(element_base_test, constructors_set_the_modified_flag_and_copies_own_their_neig) {
  EXPECT_TRUE(plain_element().is_modified());
  EXPECT_EQ(plain_element().get_type(), 0u);
  EXPECT_TRUE(plain_element(19).is_modified());
  EXPECT_EQ(plain_element(19).get_type(), 19u);
  EXPECT_EQ(plain_element(19).held_neig(), nullptr);
  host::neig_record neig;
  neig.set<host::neig::type>(40);
  // A byte written directly, so the equality checks below compare raw content as well as the type
  // field.
  neig.data()[31] = 7;
  host::element_record rec;
  std::memcpy(rec.data(), header_of(19, 4, 9).data(), eh::size);
  auto original = std::make_unique<Archi_line>(rec, nullptr, &neig);
  EXPECT_FALSE(original->is_modified());
  ASSERT_NE(original->held_neig(), nullptr);
  EXPECT_EQ(*original->held_neig(), neig);

  auto copy = std::make_unique<Archi_line>(*original);
  EXPECT_NE(copy->held_neig(), original->held_neig()) << "a block of its own";
  // The copy goes first on purpose: if both shared one block, the original's pointer would now
  // dangle and the next check would read freed memory.
  copy.reset();
  EXPECT_EQ(*original->held_neig(), neig) << "the copy's end leaves the original's neig";
  // Starts without a neig, so the assignment has to make a block where there was none.
  Archi_line assigned(host::element_record(), nullptr, nullptr);
  assigned = *original;
  EXPECT_EQ(assigned.get_index(), 4);
  EXPECT_EQ(*assigned.held_neig(), neig);
  // Self-assignment: an operator that released its own block before copying from the source would
  // lose the neig here.
  assigned = assigned;
  EXPECT_EQ(*assigned.held_neig(), neig);
}

TEST_F(element_base_test, header_accessors_and_identity) {
  host::element_header_record h = header_of(19, 3, 5);
  h.set<eh::variation>(8);
  // A negative story shows that the accessor keeps the sign.
  h.set<eh::story>(-2);
  whole_record_element e(record_of(h), nullptr);
  EXPECT_EQ(e.get_type(), 19u);
  EXPECT_EQ(e.get_variation(), 8u);
  EXPECT_EQ(e.get_index(), 3);
  EXPECT_EQ(e.get_story(), -2);
  EXPECT_TRUE(e.is_type(19));
  EXPECT_EQ(e.get_type_name(), "Line");
  EXPECT_TRUE(e.is_type_named("LINE"));
  EXPECT_FALSE(e.is_type_named("Wall"));
  EXPECT_FALSE(e.is_modified());
  // The element was unmodified until here, so the flag checked below can only come from this call.
  e.put_layer_index(12);
  EXPECT_EQ(e.get_head().get<eh::layer>(), 12);
  EXPECT_TRUE(e.is_modified());
  // Index and GUID are emptied but the type stays, which lets a later store create another element
  // of the same type.
  e.clear_identity();
  EXPECT_EQ(e.get_index(), 0);
  EXPECT_TRUE(e.get_guid().is_null());
  EXPECT_EQ(e.get_type(), 19u);
  EXPECT_FALSE(e.get_3d_description().is_loaded()) << "models are not read yet";
}

// ---- Attributes ----

TEST_F(element_base_test, dispatch_calls_the_operation_of_the_attribute_type) {
  // Ordered by attribute type, starting at 1: type 4 is found at kinds[3], "fill", and must lead
  // to uses_fill and then replace_fill.
  const char* const kinds[] = {"pen",           "layer",    "line_type", "fill",
                               "composite",     "material", "city",      "layer_combination",
                               "zone_category", "font"};
  // Runs one past the known range at both ends; types 0 and 11 must reach no operation at all.
  for (uint32_t type = 0; type <= 11; ++type) {
    SCOPED_TRACE(type);
    // A fresh element for each type, so that asked holds just the two calls of this pass.
    recording_element e;
    signed_attribute a(type, 3);
    const bool known = type >= 1 && type <= 10;
    EXPECT_EQ(e.uses_attribute(&a), known);
    e.replace_attribute(&a);
    if (known)
      EXPECT_THAT(e.asked, ElementsAre(std::string("uses_") + kinds[type - 1],
                                       std::string("replace_") + kinds[type - 1]));
    else
      EXPECT_THAT(e.asked, IsEmpty());
  }
  recording_element e;
  EXPECT_FALSE(e.uses_attribute(nullptr));
  e.replace_attribute(nullptr);
  EXPECT_THAT(e.asked, IsEmpty());
}

TEST_F(element_base_test, slots_hold_the_index_times_its_sign) {
  host::element_record rec;
  rec.set<eh::type>(19);
  // Stands for index 3 with sign -1: 3 * -1 = -3. The attribute with the same index and the
  // default sign gives 3 and must not match.
  rec.set<host::line::pen_b>(-3);
  Archi_line line(rec, nullptr, nullptr);
  signed_attribute composite_like(1, 3, -1), plain(1, 3);
  EXPECT_TRUE(line.uses_attribute(&composite_like)) << "-3 in the field";
  EXPECT_FALSE(line.uses_attribute(&plain));
  // Replacing does not look at the old value: both pens become 3, though pen_b held -3 and pen_a
  // was never set.
  line.replace_attribute(&plain);
  EXPECT_EQ(line.record().get<host::line::pen_a>(), 3);
  EXPECT_EQ(line.record().get<host::line::pen_b>(), 3);
  EXPECT_TRUE(line.uses_attribute(&plain));
  EXPECT_TRUE(line.is_modified());

  // The layer slot in the header follows the same rule as the pens: 7 * -1 is stored as -7, and
  // layer 7 with a positive sign does not count as used.
  signed_attribute layer(2, 7, -1);
  line.set_layer(layer);
  EXPECT_EQ(line.get_head().get<eh::layer>(), -7);
  EXPECT_TRUE(line.uses_layer(layer));
  EXPECT_FALSE(line.uses_layer(signed_attribute(2, 7)));
  line.replace_layer(signed_attribute(2, 4));
  EXPECT_EQ(line.get_head().get<eh::layer>(), 4);
  signed_attribute fill(4, 3);
  EXPECT_FALSE(line.uses_attribute(&fill)) << "a kind without fields keeps the base answer";
}

TEST_F(element_base_test, the_base_answers_nothing_it_cannot_know) {
  recording_element e;
  // A value other than zero, to show that a getter answering false leaves its output argument
  // alone. As every getter is expected to be false, the || chain runs through all four.
  double d = 5;
  Archi_point p(1, 2, 3);
  Archi_rect r;
  Archi_poly_collection outline;
  EXPECT_FALSE(e.get_angle(d) || e.get_length(d) || e.get_width(d) || e.get_height(d));
  EXPECT_EQ(d, 5);
  EXPECT_FALSE(e.get_bounds(r) || e.get_position(p) || e.get_outline(outline));
  EXPECT_EQ(e.get_fill(0), nullptr);
  EXPECT_EQ(e.get_fill_index(1), 0);
  EXPECT_EQ(e.get_line_type_index(), 0);
  EXPECT_EQ(e.get_id_string(), "");
  // The base has nowhere to keep an ID, so setting one is silently ignored and the getter stays
  // empty.
  e.set_id_string("x");
  EXPECT_EQ(e.get_id_string(), "");
  EXPECT_EQ(e.make_cutter(), nullptr);
  EXPECT_EQ(e.spare_slot(), nullptr);
}

// ---- Write-back ----

class element_base_write_test : public element_base_test {
 public:
  hostsim::element_store& st() { return store(); }
  // Seeds the host with 0x5A at byte 1000 and returns a wrapper whose copy differs in two places:
  // 0 at byte 1000 and 0x11 at byte 500. After a store, a byte 1000 still at 0x5A would show that
  // only part of the record was written.
  std::unique_ptr<whole_record_element> stored(uint32_t type) {
    host::element_record r;
    r.data()[1000] = 0x5A;
    const auto& e = seed(type, r);
    auto w = std::make_unique<whole_record_element>(e.record, &plan_);
    w->record().data()[1000] = 0;
    w->record().data()[500] = 0x11;
    return w;
  }
  // The elements keep a plain pointer to this drawing, so it lives in the fixture and outlasts
  // those a test makes.
  Archi_plan plan_{nullptr, 0, true};
};

// One row of the store table: how to build the element, then the result, the host calls in exact
// order and the state of the modified flag afterwards.
struct write_case {
  const char* label;
  // Makes the element, with the drawing it should write through; the host's state before.
  std::function<std::unique_ptr<whole_record_element>(element_base_write_test&)> make;
  bool result;
  std::vector<std::string> calls;
  bool modified_after;
};

TEST_F(element_base_write_test, store_changes_in_place_creates_or_recreates) {
  const write_case cases[] = {
      {"stored_changes_in_place_with_the_full_mask",
       [](element_base_write_test& t) { return t.stored(19); },
       true,
       {"element_change_several"},
       false},
      {"new_is_created",
       [](element_base_write_test& t) {
         host::element_record r;
         // Only the type is set and no identity, which is what makes store create instead of
         // change.
         r.set<eh::type>(19);
         r.data()[500] = 0x11;
         return std::make_unique<whole_record_element>(r, &t.plan_);
       },
       true,
       {"element_create"},
       false},
      {"stored_arc_is_created_anew_and_the_old_one_deleted",
       [](element_base_write_test& t) { return t.stored(21); },
       true,
       {"element_create", "element_delete"},
       false},
      {"stored_circle_is_created_anew_and_the_old_one_deleted",
       [](element_base_write_test& t) { return t.stored(22); },
       true,
       {"element_create", "element_delete"},
       false},
      {"has_memo_without_a_memo_calls_nothing",
       [](element_base_write_test& t) {
         auto w = t.stored(19);
         auto h = w->get_head();
         // The header claims a memo while the test passes none to store. The store must refuse
         // before any host call, and since nothing was written the element stays modified.
         h.set<eh::has_memo>(1);
         w->set_head(h);
         w->set_modified();
         return w;
       },
       false,
       {},
       true},
      {"without_a_drawing_calls_nothing",
       [](element_base_write_test&) {
         host::element_record r;
         r.set<eh::type>(19);
         // Neither the element nor the store call supplies a drawing, so there is nothing to write
         // through.
         auto w = std::make_unique<whole_record_element>(r, nullptr);
         w->set_modified();
         return w;
       },
       false,
       {},
       true},
      {"a_failed_change_still_takes_the_header_and_clears_modified",
       [](element_base_write_test& t) {
         auto w = t.stored(19);
         // Removes the element behind the wrapper's back, so the change does reach the host and
         // fails there. Unlike the two refusals above, which make no call, this one ends with the
         // flag cleared.
         t.st().remove(*t.st().find(w->get_guid()));
         w->set_modified();
         return w;
       },
       false,
       {"element_change_several"},
       false},
  };
  for (const write_case& c : cases) {
    SCOPED_TRACE(c.label);
    auto w = c.make(*this);
    // Copied before the store, because a successful one replaces the element's header with the
    // host's.
    const host::element_header_record before = w->get_head();
    // Earlier cases share this host, so the count is taken afresh each time. In the second case
    // the line seeded by the first is still there: the count is 1 and the new line must get index
    // 2.
    const int32_t count_before = store().count(w->get_type());
    // Comes after make, whose seeding and removing must not show up among the expected calls.
    watch();
    EXPECT_EQ(w->store(nullptr, nullptr), c.result);
    EXPECT_EQ(ops(), c.calls);
    EXPECT_EQ(w->is_modified(), c.modified_after);
    if (!c.result) {
      EXPECT_EQ(w->get_head(), before) << "the header stays";
      continue;
    }
    const auto* e = store().find(w->get_guid());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->record.byte(500), 0x11);
    EXPECT_EQ(e->record.byte(1000), 0) << "every byte of the record was written";
    EXPECT_EQ(w->get_head(), e->record.header()) << "the host's header came back";
    // Looks at the last call, so the recreated arc and circle, which end with a delete, skip the
    // index check.
    if (c.calls.back() == "element_create") {
      EXPECT_EQ(e->index(), count_before + 1) << "a fresh index";
    }
    // Two calls mean the element was recreated; its old GUID, kept in before, must no longer be
    // found.
    if (c.calls.size() > 1) {
      EXPECT_EQ(store().find(before.get<eh::guid>()), nullptr) << "the old one is gone";
    }
  }
}

TEST_F(element_base_write_test, recreating_an_arc_whose_creation_fails_keeps_it) {
  auto arc = stored(21);
  const host::guid old = arc->get_guid();
  const host::element_header_record before = arc->get_head();
  // Makes one creation fail. The second store below then goes through without further setup.
  host().inject({"element_create", std::nullopt, 1, host::err_generic});
  EXPECT_FALSE(arc->store(nullptr, nullptr));
  EXPECT_NE(store().find(old), nullptr) << "created first: the refusal leaves the arc";
  // The element must still identify the old arc, since the next store has to delete it.
  EXPECT_EQ(arc->get_head(), before) << "the header came back unchanged";
  ASSERT_TRUE(arc->store(nullptr, nullptr));
  EXPECT_EQ(store().find(old), nullptr) << "replaced once the creation succeeded";
}

TEST_F(element_base_write_test, after_clear_identity_a_second_element_is_created) {
  auto w = stored(19);
  const host::guid first = w->get_guid();
  // Without an identity the element counts as new, so the store creates index 2 beside the first
  // line instead of changing it.
  w->clear_identity();
  ASSERT_TRUE(w->store(nullptr, nullptr));
  EXPECT_NE(w->get_guid(), first);
  EXPECT_EQ(w->get_index(), 2);
  EXPECT_NE(store().find(first), nullptr) << "the first stays";
}

TEST_F(element_base_write_test, write_new_adopts_the_drawing_and_sets_has_memo_by_the_memo) {
  host::element_record r;
  r.set<eh::type>(19);
  whole_record_element w(r, nullptr);
  host::element_record full = w.record();
  EXPECT_FALSE(w.write_new(full, nullptr, nullptr)) << "no drawing anywhere";
  // The element was built without a drawing; a successful create makes it keep the one passed in.
  ASSERT_TRUE(w.create(&plan_));
  EXPECT_EQ(w.get_drawing(), &plan_);
  EXPECT_EQ(w.get_index(), 1);

  // A memo is passed but has no content: has_memo follows what the memo holds, not whether the
  // pointer is null.
  host::element_memo_record memo;
  whole_record_element second(r, nullptr);
  full = second.record();
  ASSERT_TRUE(second.write_new(full, &memo, &plan_));
  EXPECT_EQ(store().find(second.get_guid())->record.get<eh::has_memo>(), 0)
      << "an empty memo holds no part";
  // The caller's record receives the host's header too; the line created above took index 1, so
  // this one is 2.
  EXPECT_EQ(full.get<eh::index>(), 2);
}

TEST_F(element_base_write_test, write_change_and_store_as_defaults) {
  auto w = stored(19);
  host::element_record full = w->record();
  // Set only in the caller's copy, so finding it in the host proves that write_change writes the
  // record passed in and not the element's own.
  full.data()[600] = 0x22;
  ASSERT_TRUE(w->write_change(full, nullptr, nullptr));
  EXPECT_EQ(store().find(w->get_guid())->record.byte(600), 0x22);

  host::element_record defaults = w->record();
  defaults.set<host::line::pen_a>(9);
  // Set again so that the check below can tell whether storing defaults touches the flag.
  w->set_modified();
  ASSERT_TRUE(w->store_as_defaults(defaults, nullptr, nullptr));
  EXPECT_EQ(store().defaults(19, 0).get<host::line::pen_a>(), 9);
  EXPECT_TRUE(w->is_modified()) << "defaults leave the flag";
}

TEST_F(element_base_write_test, erase_relocate_and_reading) {
  auto w = stored(19);
  watch();
  whole_record_element fresh(record_of(header_of(19, 0, 0)), &plan_);
  EXPECT_TRUE(fresh.erase());
  EXPECT_THAT(ops(), IsEmpty()) << "index 0: nothing to delete";
  // Has an index, so there would be something to delete, but no drawing to do it through: erase
  // fails instead of succeeding trivially as for index 0.
  whole_record_element orphan(record_of(header_of(19, 1, 1)), nullptr);
  EXPECT_FALSE(orphan.erase());

  auto h = w->get_head();
  // A wrong index with the right GUID: relocate has to find the element by its GUID and put index
  // 1 back.
  h.set<eh::index>(77);
  w->set_head(h);
  ASSERT_TRUE(w->relocate());
  EXPECT_EQ(w->get_index(), 1);
  host::element_record full;
  w->set_modified();
  // Reads the host's record, hence 0x5A at byte 1000 where the wrapper's own copy held 0. Reading
  // also clears the modified flag.
  ASSERT_TRUE(w->get_element(full));
  EXPECT_FALSE(w->is_modified());
  EXPECT_EQ(full.data()[1000], 0x5A);
  host::element_memo_record memo;
  // A stray byte that must be gone afterwards, showing that fetch_memo empties the caller's memo
  // when the element has none.
  memo.data()[0] = 1;
  EXPECT_TRUE(w->fetch_memo(memo)) << "no memo: an empty one";
  EXPECT_EQ(memo, host::element_memo_record());

  // Kept aside because erase clears the element's own GUID.
  const host::guid g = w->get_guid();
  ASSERT_TRUE(w->erase());
  EXPECT_EQ(w->get_index(), 0);
  EXPECT_TRUE(w->get_guid().is_null());
  EXPECT_EQ(store().find(g), nullptr);
  // Gives the wrapper back the identity of the deleted element. Relocating, reading and erasing
  // must now all fail and leave index 1 in place.
  h.set<eh::index>(1);
  h.set<eh::guid>(g);
  w->set_head(h);
  EXPECT_FALSE(w->relocate());
  EXPECT_EQ(w->get_index(), 1) << "unchanged";
  EXPECT_FALSE(w->get_element(full));
  EXPECT_FALSE(w->erase());
  EXPECT_EQ(w->get_index(), 1);
}

TEST_F(element_base_write_test, read_defaults_takes_the_hosts_header_or_leaves_the_type) {
  store().defaults(19, 0).set<host::line::pen_a>(4);
  recording_element e;
  host::element_record r;
  e.read_defaults(r, 19);
  EXPECT_EQ(r.get<host::line::pen_a>(), 4);
  EXPECT_EQ(e.get_type(), 19u);
  EXPECT_EQ(e.get_head().get<eh::layer>(), 1);
  EXPECT_THAT(testkit::live_addon_blocks(), IsEmpty()) << "the defaults' memo was disposed";

  host().inject({"element_get_defaults", std::nullopt, 1, host::err_generic});
  recording_element failed;
  // Together with the defaults left from the first read, this is old content that a failed read
  // must wipe, leaving a record with nothing but type 5.
  r.data()[900] = 1;
  failed.read_defaults(r, 5);
  host::element_record only_type;
  only_type.set<eh::type>(5);
  EXPECT_EQ(r, only_type);
  EXPECT_EQ(failed.get_type(), 0u) << "the header is not taken";
}

// ---- The neig ----

TEST_F(element_base_test, neig_of_a_held_neig_a_type_and_no_type) {
  host::element_record rec;
  std::memcpy(rec.data(), header_of(19, 2, 6).data(), eh::size);
  host::neig_record held;
  // Differs from 40, the value a line gets from its type alone, so the result shows that the held
  // neig is used and not a derived one.
  held.set<host::neig::type>(39);
  held.set<host::neig::point>(2);
  Archi_line picked(rec, nullptr, &held);
  host::neig_record n = picked.get_neig();
  EXPECT_EQ(n.get<host::neig::type>(), 39u);
  EXPECT_EQ(n.get<host::neig::point>(), 2);
  EXPECT_EQ(n.get<host::neig::guid>(), picked.get_guid()) << "the element's GUID replaces it";

  // Without a held neig the result is built from the element: type 19 gives neig type 40, with
  // point 1 and the element's GUID.
  Archi_line listed(rec, nullptr, nullptr);
  n = listed.get_neig();
  EXPECT_EQ(n.get<host::neig::type>(), 40u);
  EXPECT_EQ(n.get<host::neig::guid>(), listed.get_guid());
  EXPECT_EQ(n.get<host::neig::point>(), 1);

  // Only the type changes and the GUID stays, so the checks below show that the GUID is filled in
  // even when the neig type is 0.
  rec.set<eh::type>(3);
  EXPECT_EQ(whole_record_element(rec, nullptr).get_neig().get<host::neig::type>(), 0u)
      << "a beam has no neig type";
  EXPECT_EQ(whole_record_element(rec, nullptr).get_neig().get<host::neig::guid>(),
            listed.get_guid());
  EXPECT_EQ(recording_element().get_neig(), host::neig_record()) << "type 0: all zero";
}

}  // namespace
