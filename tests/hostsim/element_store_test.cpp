// The simulated host's element store through its operations: identity, lookups, writes, memos,
// defaults, the selection, the databases and the element codes, faults and short answers.
#include <gmock/gmock.h>

#include <functional>

#include "host/drafting_records.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/memory.h"
#include "kit/element_fixture.h"

namespace {

namespace eh = host::element_header;
namespace em = host::element_memo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Calls the host_* operations as an add-on would, then checks both what they hand back and what
// the store holds behind them. The fixture's helpers turn a type, an index or a GUID into the raw
// records and handles the operations take; store() and host() show the inside. A record goes in
// with an identity and comes back filled, so tests pass the GUID or index from a create on to
// later gets, changes, deletes and selections. Writes need an open undo step, which is already
// open when a test body starts. Handles built here stay the test's to release, as do those the
// operations hand out.
constexpr uint32_t line = 19, wall = 1;

// Leaves the GUID null and the index 0, which is enough for a create or for asking defaults. A get
// needs more: with a type alone it answers err_bad_parameter.
host::element_record record_of(uint32_t type) {
  host::element_record r;
  r.set<eh::type>(type);
  return r;
}

// A handle of the add-on's with these bytes.
HostHandle handle_of(std::vector<unsigned char> bytes) {
  HostHandle h = BMAllocateHandle(int32_t(bytes.size()), 0, 0);
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Copies the range from the block's start to its size, so the result outlives the handle. The
// handle is dereferenced and must not be null; releasing it stays with the caller.
std::vector<unsigned char> bytes_of(HostHandle h) { return {*h, *h + BMGetHandleSize(h)}; }

// Tests create elements without opening an undo step themselves, so they depend on the base
// fixture having one open. A test that needs the closed state calls host_undo_close first.
class element_store_test : public testkit::element_fixture {
 protected:
  // Creates through the operation; the record as the host wrote it back.
  host::element_record create(uint32_t type, const void* memo = nullptr) {
    host::element_record r = record_of(type);
    // An object places a loaded part.
    if (type == host::object_element::type) r.set<host::object_element::library_index>(1);
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
    // must return a record. A failed create therefore carries on with the record it has.
    EXPECT_EQ(host_element_create(r.data(), memo), host::no_error);
    return r;
  }
  // The record is both question and answer: its GUID, or its type and index, picks the element,
  // and on success the stored record overwrites all of it.
  int32_t get(host::element_record& r) { return host_element_get(r.data(), 0); }
  // A one-header handle naming the element by GUID (or by type and index when the GUID is null).
  HostHandle headers(std::initializer_list<host::element_header_record> list) {
    // The handle is sized to exactly the headers given. With two headers, a count of 3 passed
    // beside it runs past the end, which the delete test relies on.
    HostHandle h = BMAllocateHandle(int32_t(list.size() * eh::size), 0, 0);
    std::size_t at = 0;
    // The post-increment places the first header at offset 0 and the second at eh::size, leaving
    // no gap between them.
    for (const auto& header : list) std::memcpy(*h + eh::size * at++, header.data(), eh::size);
    return h;
  }
  // The GUID stays null, which is what makes the host look at type and index at all.
  static host::element_header_record by_index(uint32_t type, int32_t index) {
    host::element_header_record h;
    h.set<eh::type>(type);
    h.set<eh::index>(index);
    return h;
  }
  // Type and index stay 0. That does no harm, because a GUID that is not null decides the lookup
  // by itself.
  static host::element_header_record by_guid(const host::guid& g) {
    host::element_header_record h;
    h.set<eh::guid>(g);
    return h;
  }
};

// ---- Identity and lookups ----

TEST_F(element_store_test, indices_ascend_per_type_holes_stay_and_guids_are_fresh) {
  // Declarators in one declaration are initialised from left to right, so the wall is created
  // between the second and third line. The third line still gets index 3, since the wall counts in
  // its own series.
  auto l1 = create(line), l2 = create(line), w1 = create(wall), l3 = create(line);
  EXPECT_EQ(l1.get<eh::index>(), 1);
  EXPECT_EQ(l2.get<eh::index>(), 2);
  EXPECT_EQ(l3.get<eh::index>(), 3);
  EXPECT_EQ(w1.get<eh::index>(), 1) << "indices count per type";
  EXPECT_FALSE(l1.get<eh::guid>().is_null());
  EXPECT_NE(l1.get<eh::guid>(), l2.get<eh::guid>());

  // Deletes the middle line, so indices 1 and 3 stay live around a hole at 2.
  HostHandle list = headers({by_index(line, 2)});
  ASSERT_EQ(host_element_delete(list, 1), host::no_error);
  BMKillHandle(&list);
  int32_t count = 0;
  ASSERT_EQ(host_element_count(line, 0, &count), host::no_error);
  // Two lines are left but the count is still 3. Code that walks from 1 to the count must
  // therefore expect err_deleted along the way, as the get of index 2 shows.
  EXPECT_EQ(count, 3) << "the count is the highest index given";
  host::element_record hole = record_of(line);
  hole.set<eh::index>(2);
  EXPECT_EQ(get(hole), host::err_deleted);
  EXPECT_EQ(create(line).get<eh::index>(), 4) << "an index is never given again";

  // A new store starts its counter from the same seed, so its first GUID equals that of the first
  // element created in this test. An element created before l1 would break the comparison.
  hostsim::element_store fresh;
  EXPECT_EQ(fresh.next_guid(), l1.get<eh::guid>()) << "GUIDs come from the seeded counter";
}

// One lookup: ask builds the request, from the stored record where it needs the real GUID, and
// answer is the code expected back.
struct get_case {
  const char* label;
  std::function<host::element_record(const host::element_record& stored)> ask;
  int32_t answer;
};

TEST_F(element_store_test, get_finds_by_guid_first_then_by_type_and_index) {
  host::element_record stored = record_of(line);
  stored.set<host::line::end_x>(7.5);
  // Writes the GUID and index 1 back into stored, so stored becomes the record a successful get
  // has to reproduce byte for byte.
  host_element_create(stored.data(), nullptr);
  const get_case cases[] = {
      {"guid_wins_over_a_wrong_type",
       [](auto& s) {
         // No wall exists, let alone a fifth one, so only the GUID can lead to the stored line.
         host::element_record r = record_of(wall);
         r.set<eh::index>(5);
         // The parameter's type is deduced, so the template keyword is needed for the compiler to
         // read get<...> as a template call.
         r.set<eh::guid>(s.template get<eh::guid>());
         return r;
       },
       host::no_error},
      {"type_and_index",
       [](auto&) {
         host::element_record r = record_of(line);
         r.set<eh::index>(1);
         return r;
       },
       host::no_error},
      {"unknown_guid",
       [](auto&) {
         host::element_record r = record_of(line);
         host::guid g;
         // One byte other than zero makes the GUID count as given. The index is 0, so falling back
         // to type and index would answer err_bad_parameter; err_deleted shows that there is no
         // fallback.
         g.bytes[3] = 9;
         r.set<eh::guid>(g);
         return r;
       },
       host::err_deleted},
      {"index_past_the_count",
       [](auto&) {
         host::element_record r = record_of(line);
         // A single line is stored, so index 2 was never given out. The answer is the same as for
         // a hole left by a deletion.
         r.set<eh::index>(2);
         return r;
       },
       host::err_deleted},
      {"neither_guid_nor_type", [](auto&) { return host::element_record(); },
       host::err_bad_parameter},
      {"index_0", [](auto&) { return record_of(line); }, host::err_bad_parameter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    host::element_record r = c.ask(stored);
    // Keeps the request as it was, since get writes into r; a refused call must leave r equal to
    // this copy.
    const host::element_record asked = r;
    ASSERT_EQ(get(r), c.answer);
    if (c.answer == host::no_error)
      EXPECT_EQ(r, stored) << "the whole record, true type included";
    else
      EXPECT_EQ(r, asked) << "a refusal writes nothing";
  }
  EXPECT_EQ(host_element_get(nullptr, 0), host::err_bad_parameter);
}

// ---- Writes ----

TEST_F(element_store_test, create_copies_the_memo_parts_and_the_add_on_keeps_its_handles) {
  host::element_memo_record memo;
  HostHandle gables = handle_of(std::vector<unsigned char>(176, 0xAB));
  memo.set<em::gables>(gables);
  host::element_record r = create(6, memo.data());
  EXPECT_EQ(r.get<eh::has_memo>(), 1);
  // Released before the store is inspected, so the bytes found there can only be the store's own
  // copy and not the add-on's block.
  BMKillHandle(&gables);
  const auto* e = store().find(r.get<eh::guid>());
  ASSERT_NE(e, nullptr);
  // Stored parts are keyed by the offset of their field in the memo record, not by a name or a
  // mask bit.
  EXPECT_EQ(e->memo.at(em::gables::offset), std::vector<unsigned char>(176, 0xAB));
  EXPECT_EQ(create(line).get<eh::has_memo>(), 0) << "no memo, no flag";
}

TEST_F(element_store_test, writes_outside_an_undo_step_are_refused_and_change_nothing) {
  auto r = create(line);
  // From here no undo step is open. The create, change and delete below are otherwise well formed,
  // so the closed step is what refuses them.
  ASSERT_EQ(host_undo_close(), host::no_error);
  host::element_record another = record_of(line);
  EXPECT_EQ(host_element_create(another.data(), nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_element_change(r.data(), nullptr, nullptr, 0, false), host::err_bad_parameter);
  HostHandle list = headers({by_guid(r.get<eh::guid>())});
  EXPECT_EQ(host_element_delete(list, 1), host::err_bad_parameter);
  BMKillHandle(&list);
  // One line shows that the refused create added nothing, and the lookup by GUID shows that the
  // refused delete removed nothing.
  EXPECT_EQ(store().count(line), 1);
  EXPECT_NE(store().find(r.get<eh::guid>()), nullptr);
}

TEST_F(element_store_test, change_takes_masked_bits_never_the_identity_and_replaces_given_parts) {
  host::element_memo_record memo;
  HostHandle text = handle_of({'a', 0});
  HostHandle gables = handle_of(std::vector<unsigned char>(88, 1));
  memo.set<em::text>(text);
  memo.set<em::gables>(gables);
  host::element_record stored = create(6, memo.data());
  BMKillHandle(&text);
  BMKillHandle(&gables);

  // The copy keeps the GUID, which is how the change finds its target. The altered index and
  // has_memo are there to show that they are ignored.
  host::element_record source = stored;
  source.set<eh::index>(9);
  source.set<eh::has_memo>(0);
  source.data()[200] = 0xFF;
  source.data()[201] = 0x0F;
  source.data()[300] = 0x77;
  host::element_record mask;
  mask.data()[0] = mask.data()[8] = mask.data()[76] = 0xFF;  // identity: never taken
  mask.data()[200] = 0xFF;
  // The merge is (stored & ~mask) | (source & mask). With a stored 0, source 0x0F and mask 0x3C it
  // gives 0x0C: bits 2 and 3 are taken, while bits 0 and 1 of the source fall outside the mask.
  mask.data()[201] = 0x3C;  // bit by bit
  host::element_memo_record change;
  HostHandle new_gables = handle_of(std::vector<unsigned char>(88, 2));
  HostHandle z = handle_of(std::vector<unsigned char>(8, 3));
  change.set<em::gables>(new_gables);
  change.set<em::z_values>(z);  // not in the part mask below
  // The change memo carries two parts but the part mask names gables alone. A part is replaced
  // when the memo holds it and the mask names it; z_values fails the second condition.
  ASSERT_EQ(host_element_change(source.data(), mask.data(), change.data(),
                                hostsim::memo_bits::gables, true),
            host::no_error);
  BMKillHandle(&new_gables);
  BMKillHandle(&z);

  const auto* e = store().find(stored.get<eh::guid>());
  EXPECT_EQ(e->type(), 6u);
  EXPECT_EQ(e->index(), 1);
  // The source said 0, yet the flag stays 1, because the element still has memo parts and the flag
  // is kept with the identity fields.
  EXPECT_EQ(e->record.get<eh::has_memo>(), 1);
  EXPECT_EQ(e->record.byte(200), 0xFF);
  EXPECT_EQ(e->record.byte(201), 0x0C);
  EXPECT_EQ(e->record.byte(300), 0) << "mask 0 keeps the stored byte";
  EXPECT_EQ(e->memo.at(em::gables::offset), std::vector<unsigned char>(88, 2));
  EXPECT_EQ(e->memo.at(em::text::offset), (std::vector<unsigned char>{'a', 0}))
      << "a part the memo lacks stays";
  EXPECT_EQ(e->memo.count(em::z_values::offset), 0u) << "only the parts the mask names";
  EXPECT_TRUE(host().transcript_contains("element: changed type 6 #1"));
}

TEST_F(element_store_test, several_and_delete_refuse_whole_when_one_element_is_missing) {
  auto a = create(line), b = create(line);
  host::element_record source = a;
  source.set<host::line::end_x>(3);
  // The first header names a real line and the second names index 7, which was never given. If the
  // operations worked through the list as they went, the first line would be changed or deleted
  // before the error showed.
  HostHandle list = headers({by_guid(a.get<eh::guid>()), by_index(line, 7)});
  EXPECT_EQ(host_element_change_several(list, 2, source.data(), nullptr, nullptr),
            host::err_deleted);
  EXPECT_EQ(host_element_delete(list, 2), host::err_deleted);
  EXPECT_EQ(host_element_delete(list, 3), host::err_bad_parameter) << "a count past the handle";
  BMKillHandle(&list);
  // Still 0 and not 3, and the element is still found: neither the refused change nor the two
  // refused deletes touched it.
  EXPECT_EQ(store().find(a.get<eh::guid>())->record.get<host::line::end_x>(), 0);

  // One header uses a GUID and the other a type and index, so a single list may mix both ways of
  // naming.
  list = headers({by_guid(a.get<eh::guid>()), by_index(line, 2)});
  // Without a mask the source's values are taken whole, apart from the identity. The source is a
  // copy of a and carries a's GUID and index 1, so b would lose its own if they were written too.
  ASSERT_EQ(host_element_change_several(list, 2, source.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().find(b.get<eh::guid>())->record.get<host::line::end_x>(), 3);
  EXPECT_EQ(store().find(b.get<eh::guid>())->index(), 2) << "identity stays the element's own";
  ASSERT_EQ(host_element_delete(list, 2), host::no_error);
  BMKillHandle(&list);
  EXPECT_EQ(store().find(a.get<eh::guid>()), nullptr);
  EXPECT_EQ(store().find(line, 2), nullptr);
  EXPECT_TRUE(host().transcript_contains("element: deleted type 19 #2"));
}

TEST_F(element_store_test, create_with_subelements_creates_the_markers_over_their_defaults) {
  // Alters the type's stored default in place. The value 0x55 then marks bytes that came from the
  // default and not from the caller.
  store().defaults(25, 0).data()[500] = 0x55;
  // The operation takes a pointer to the first record and a count, so the subelements must lie one
  // after another, as a vector keeps them.
  std::vector<host::subelement_record> subs(2);
  for (uint32_t i = 0; i < 2; ++i) {
    unsigned char* s = subs[i].data();
    // The marker's element record sits at the start of its subelement, so element header fields
    // can be written straight at s; the mask for that record begins at mask_offset.
    host::write<eh::type>(s, 25);
    s[600] = 0x66;
    s[host::subelement::mask_offset + 600] = 0xFF;  // 500 is masked out: the default stays
    subs[i].set<host::subelement::kind>(i + 1);
  }
  host::element_record owner = record_of(32);
  ASSERT_EQ(host_element_create_with_subelements(owner.data(), nullptr, 2, subs[0].data()),
            host::no_error);
  for (uint32_t i = 0; i < 2; ++i) {
    // The host writes each new marker's GUID back into the caller's subelement, which is the link
    // from an array entry to its stored element.
    const auto marker = host::read<eh::guid>(subs[i].data());
    const auto* m = store().find(marker);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->index(), int32_t(i + 1));
    // Each marker holds its owner's GUID and the kind from its subelement, and indices follow
    // array order: entry 0 becomes index 1 with kind 1.
    EXPECT_EQ(m->owner, owner.get<eh::guid>());
    EXPECT_EQ(m->marker_kind, i + 1);
    EXPECT_EQ(m->record.byte(500), 0x55);
    EXPECT_EQ(m->record.byte(600), 0x66);
  }
}

// ---- Memos and defaults ----

TEST_F(element_store_test,
       memos_go_out_as_fresh_handles_per_part_asked_and_dispose_twice_is_empty) {
  hostsim::memo_parts parts;
  parts[em::gables::offset] = std::vector<unsigned char>(88, 4);
  parts[em::text::offset] = {'x', 0};
  parts[em::cut_line::offset] = std::vector<unsigned char>(32, 5);
  const auto& e = seed(25, {}, parts);
  // Taken by value, so the calls below need only the GUID and not the reference into the store.
  const host::guid g = e.guid();

  host::element_memo_record memo;
  memo.data()[300] = 0xEE;  // the host fills the whole memo
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), memo.data(),
                                  hostsim::memo_bits::gables | hostsim::memo_bits::cut_line),
            host::no_error);
  EXPECT_EQ(memo.data()[300], 0);
  EXPECT_EQ(bytes_of(memo.get<em::gables>()), std::vector<unsigned char>(88, 4));
  EXPECT_EQ(memo.get<em::text>(), nullptr) << "a part the mask leaves out";
  ASSERT_NE(memo.get<em::cut_line>(), nullptr);
  // The cut line is handed out as a plain pointer block, not as a handle, so its size and release
  // go through the Ptr functions.
  EXPECT_EQ(BMGetPtrSize(memo.get<em::cut_line>()), 32);
  // Two blocks: the gables handle and the cut line pointer. The text was not asked for and must
  // not cost an allocation.
  EXPECT_EQ(testkit::live_addon_blocks().size(), 2u) << "in the add-on's name";

  // Disposing releases the parts and clears the record to zero. The second dispose then finds no
  // handle left, and bad_releases would list a block released twice.
  ASSERT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
  EXPECT_EQ(memo, host::element_memo_record());
  ASSERT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
  EXPECT_THAT(hostsim::memory::bad_releases(), IsEmpty());

  // Asks again with all parts, so the text that was masked out above now arrives. It also shows
  // that disposing the earlier copies took nothing from the store.
  ASSERT_EQ(host_element_get_memo(g.bytes.data(), memo.data(), em::all_parts), host::no_error);
  EXPECT_NE(memo.get<em::text>(), nullptr);
  host_dispose_element_memo(memo.data());
}

TEST_F(element_store_test, defaults_answer_copies_and_change_merges_by_mask) {
  host::element_record r = record_of(line);
  // The variation is part of the question: type and variation together choose which set of
  // defaults is answered.
  r.set<eh::variation>(3);
  ASSERT_EQ(host_element_get_defaults(r.data(), nullptr), host::no_error);
  EXPECT_EQ(r.get<eh::layer>(), 1);
  EXPECT_EQ(r.get<eh::story>(), 0);
  EXPECT_EQ(r.get<eh::variation>(), 3u);

  r.set<host::line::pen_a>(7);
  r.set<host::line::pen_b>(8);
  host::element_record mask;
  // Setting all 16 bits covers the whole pen_a field. pen_b has no mask bits, so its 8 is dropped
  // and the stored 0 remains.
  host::write<host::line::pen_a>(mask.data(), int16_t(-1));
  ASSERT_EQ(host_element_change_defaults(r.data(), nullptr, mask.data()), host::no_error);
  // A new record, so the pens read below must come from the store and cannot be left over from r.
  host::element_record again = record_of(line);
  again.set<eh::variation>(3);
  host_element_get_defaults(again.data(), nullptr);
  EXPECT_EQ(again.get<host::line::pen_a>(), 7);
  EXPECT_EQ(again.get<host::line::pen_b>(), 0);
  // Variation 0 of the same type keeps pen_a at 0, although variation 3 now has 7.
  host::element_record other = record_of(line);
  host_element_get_defaults(other.data(), nullptr);
  EXPECT_EQ(other.get<host::line::pen_a>(), 0) << "defaults are per variation";
}

TEST_F(element_store_test, element_test_answers_existence) {
  auto r = create(line);
  const host::guid g = r.get<eh::guid>();
  EXPECT_TRUE(host_element_test(g.bytes.data(), 1 | 2 | 16, 0));
  host::guid unknown;
  unknown.bytes[0] = 1;
  // An unknown GUID and a null pointer both answer false. The operation has no error code, so a
  // caller cannot tell the two apart.
  EXPECT_FALSE(host_element_test(unknown.bytes.data(), 0, 0));
  EXPECT_FALSE(host_element_test(nullptr, 0, 0));
}

// ---- The selection ----

class element_store_selection_test : public element_store_test {
 protected:
  HostHandle neigs(std::initializer_list<host::guid> guids) {
    HostHandle h = BMAllocateHandle(int32_t(guids.size() * host::neig::size), 0, 0);
    std::size_t at = 0;
    for (const auto& g : guids) {
      host::neig_record n;
      const hostsim::stored_element* e = store().find(g);
      // An unknown GUID has no element to take a type from, so 40 stands in; it is a neig type the
      // host maps to a line. A refusal is then down to the GUID and not to a malformed type.
      n.set<host::neig::type>(e ? hostsim::neig_type_of_element(e->type()) : 40);
      n.set<host::neig::guid>(g);
      std::memcpy(*h + host::neig::size * at++, n.data(), host::neig::size);
    }
    return h;
  }
  int32_t select(std::initializer_list<host::guid> guids, bool add) {
    HostHandle h = neigs(guids);
    const int32_t r = host_selection_select(h, int32_t(guids.size()), add);
    // The handle is released right after the call, so a selection that lasts until the next query
    // shows that the host keeps its own list.
    BMKillHandle(&h);
    return r;
  }
  // The GUIDs selection_get hands out, and the info's kind and count.
  std::vector<host::guid> selected(uint32_t* kind = nullptr, int32_t* count = nullptr,
                                   int32_t* answer = nullptr) {
    host::selection_info_record info;
    // Starts null so that an operation which hands out no list gives an empty result; the loop
    // checks for null before it reads the size.
    HostHandle list = nullptr;
    const int32_t a = host_selection_get(info.data(), &list, false);
    if (answer) *answer = a;
    if (kind) *kind = info.get<host::selection_info::kind>();
    if (count) *count = info.get<host::selection_info::count>();
    std::vector<host::guid> out;
    // Goes by the handle's real size, not by the info's count, and takes whole 32-byte neigs only.
    // A list of 44 bytes gives 44 / 32 = 1, so the cut second neig is not read.
    for (int32_t i = 0; list && i + 1 <= BMGetHandleSize(list) / 32; ++i)
      out.push_back(host::read<host::neig::guid>(*list + i * 32));
    // The info carries a handle of its own beside the list, and the caller has to release both.
    HostHandle region = info.get<host::selection_info::region>();
    BMKillHandle(&list);
    BMKillHandle(&region);
    return out;
  }
};

TEST_F(element_store_selection_test, keeps_order_one_neig_per_element_and_clears_without_a_list) {
  const host::guid a = create(line).get<eh::guid>(), b = create(line).get<eh::guid>(),
                   c = create(wall).get<eh::guid>();
  uint32_t kind = 9;
  int32_t count = 9;
  EXPECT_THAT(selected(&kind, &count), IsEmpty());
  EXPECT_EQ(kind, 0u);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(select({b, a}, true), host::no_error);
  // c is new and goes to the end, while b is already selected and is not moved. The order becomes
  // b, a, c and not a, c, b.
  ASSERT_EQ(select({c, b}, true), host::no_error);
  EXPECT_THAT(selected(&kind, &count), ElementsAre(b, a, c))
      << "a selected element keeps its place";
  EXPECT_EQ(kind, 1u);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(select({a}, false), host::no_error);
  ASSERT_EQ(select({a}, false), host::no_error) << "removing one not selected does nothing";
  EXPECT_THAT(selected(), ElementsAre(b, c));

  host::guid unknown;
  unknown.bytes[1] = 1;
  // a exists and is not selected at this point, so it would show up in the list if the valid part
  // of the request had been carried out.
  EXPECT_EQ(select({a, unknown}, true), host::err_deleted);
  EXPECT_THAT(selected(), ElementsAre(b, c)) << "refused whole";

  HostHandle list = headers({by_guid(b)});
  host_element_delete(list, 1);
  BMKillHandle(&list);
  EXPECT_THAT(selected(), ElementsAre(c)) << "a deleted element leaves the selection";
  // Without a list the add flag makes no difference here: even with true, the call empties the
  // selection.
  ASSERT_EQ(host_selection_select(nullptr, 0, true), host::no_error);
  EXPECT_THAT(selected(), IsEmpty());
  EXPECT_TRUE(host().transcript_contains("selection: cleared"));
}

TEST_F(element_store_selection_test, a_chosen_answer_comes_with_the_full_list) {
  const host::guid a = create(line).get<eh::guid>();
  select({a}, true);
  // Only the return code is replaced. The list is still filled, so a caller that stops at the code
  // would leak the handles it was given.
  store().set_selection_answer(host::code(0x810600CE));
  int32_t answer = 0;
  EXPECT_THAT(selected(nullptr, nullptr, &answer), ElementsAre(a));
  EXPECT_EQ(answer, host::code(0x810600CE));
}

// ---- Short answers: the list is shorter than its count says ----

TEST_F(element_store_selection_test, short_answers_hand_out_lists_shorter_than_their_count) {
  const host::guid a = create(line).get<eh::guid>(), b = create(line).get<eh::guid>();
  select({a, b}, true);
  // Two neigs take 64 bytes, and 20 less leaves 44. The count in the info still says 2, so a
  // reader that trusts it would run past the block.
  host().short_answer("selection_get", 20);
  int32_t count = 0;
  EXPECT_THAT(selected(nullptr, &count), ElementsAre(a)) << "44 bytes: one whole neig";
  EXPECT_EQ(count, 2);

  hostsim::memo_parts parts;
  parts[em::gables::offset] = std::vector<unsigned char>(176, 1);
  const host::guid g = seed(6, {}, parts).guid();
  // The last argument limits this to the first matching call: 176 - 100 = 76 bytes there, then the
  // full 176 on the next.
  host().short_answer("element_get_memo", 100, 1);
  host::element_memo_record memo;
  host_element_get_memo(g.bytes.data(), memo.data(), em::all_parts);
  EXPECT_EQ(BMGetHandleSize(memo.get<em::gables>()), 76);
  host_dispose_element_memo(memo.data());
  host_element_get_memo(g.bytes.data(), memo.data(), em::all_parts);
  EXPECT_EQ(BMGetHandleSize(memo.get<em::gables>()), 176) << "only the first call";
  host_dispose_element_memo(memo.data());

  host().short_answer("GSDI", 3);
  HostPtr ids = nullptr;
  ASSERT_EQ(host_database_call('GSDI', &ids, nullptr, nullptr), host::no_error);
  // Two ids of 8 bytes make 16, and 3 less leaves 13: one whole id and a broken one.
  EXPECT_EQ(BMGetPtrSize(ids), 13);
  BMKillPtr(&ids);
}

// ---- Faults by name reach every element operation ----

TEST_F(element_store_test, faults_by_name_reach_every_element_operation) {
  const host::guid g = create(line).get<eh::guid>();
  host::element_record r = record_of(line);
  r.set<eh::guid>(g);
  host::element_memo_record memo;
  host::selection_info_record info;
  HostHandle list = headers({by_guid(g)});
  HostHandle neigs = nullptr;
  int32_t count = 0;
  std::vector<unsigned char> subs(host::subelement::size);
  // Pairs each operation's fault name with a call to it. element_test has no error code, so its
  // lambda turns the bool into 0 for found and 7 for not found.
  const std::pair<const char*, std::function<int32_t()>> calls[] = {
      {"element_get", [&] { return host_element_get(r.data(), 0); }},
      {"element_get_memo", [&] { return host_element_get_memo(g.bytes.data(), memo.data(), 0); }},
      {"dispose_element_memo", [&] { return host_dispose_element_memo(memo.data()); }},
      {"element_get_defaults", [&] { return host_element_get_defaults(r.data(), nullptr); }},
      {"element_change_defaults",
       [&] { return host_element_change_defaults(r.data(), nullptr, nullptr); }},
      {"element_create", [&] { return host_element_create(r.data(), nullptr); }},
      {"element_create_with_subelements",
       [&] { return host_element_create_with_subelements(r.data(), nullptr, 0, subs.data()); }},
      {"element_change", [&] { return host_element_change(r.data(), nullptr, nullptr, 0, 0); }},
      {"element_change_several",
       [&] { return host_element_change_several(list, 1, r.data(), nullptr, nullptr); }},
      {"element_delete", [&] { return host_element_delete(list, 1); }},
      {"element_test", [&] { return host_element_test(g.bytes.data(), 0, 0) ? 0 : 7; }},
      {"element_count", [&] { return host_element_count(line, 0, &count); }},
      {"selection_get", [&] { return host_selection_get(info.data(), &neigs, false); }},
      {"selection_select", [&] { return host_selection_select(nullptr, 0, false); }},
  };
  for (const auto& [op, call] : calls) {
    SCOPED_TRACE(op);
    // A new fault for each operation, set to hit the first call of that name, so it is used up
    // before the next round.
    host().inject({op, std::nullopt, 1, host::code(0x81060123)});
    const int32_t answer = call();
    // The element exists, so element_test would give 0 without a fault; 7 means that the faulted
    // call said false.
    EXPECT_EQ(answer, std::string(op) == "element_test" ? 7 : host::code(0x81060123));
  }
  // The calls included two creates and a delete, so a count of 1 shows that none of them did its
  // work before answering.
  EXPECT_EQ(store().count(line), 1) << "a faulted operation does nothing";
  EXPECT_EQ(neigs, nullptr);
  BMKillHandle(&list);
}

// ---- Databases, windows and the element codes ----

TEST_F(element_store_test, databases_and_windows_switch_by_kind_and_id) {
  namespace di = host::database_info;
  host::database_info_record rec;
  ASSERT_EQ(host_database_call('GDAT', rec.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(rec.get<di::type>(), 1);
  const auto& sections = store().dbs().all();
  host::database_info_record section;
  section.set<di::type>(2);
  // The list of databases has the first section at position 1, so this is the second one, and not
  // what is current at the start.
  section.set<di::id>(sections[2].id);
  // Changing the window moves the window and the current database together. CDAT below is checked
  // for the current database alone.
  ASSERT_EQ(host_action_call('CHWD', section.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().dbs().window, sections[2]);
  EXPECT_EQ(store().dbs().current, sections[2]) << "the window's database becomes current";
  ASSERT_EQ(host_database_call('GWIN', rec.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(rec.get<di::type>(), 2);
  EXPECT_EQ(rec.get<di::id>(), sections[2].id);

  host::database_info_record plan;
  plan.set<di::type>(1);
  // Type 1 is enough to name the floor plan, so a stray byte in the id is ignored. For type 2 the
  // id must match an existing database, as the refusals below show.
  plan.data()[9] = 0x7F;  // any id names the floor plan
  ASSERT_EQ(host_database_call('CDAT', plan.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().dbs().current, store().dbs().floor_plan());
  section.set<di::id>(hostsim::make_database_id(9, 9));
  EXPECT_EQ(host_database_call('CDAT', section.data(), nullptr, nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_action_call('CHWD', section.data(), nullptr, nullptr), host::err_bad_parameter);
}

TEST_F(element_store_test, scale_zoom_rebuilds_and_id_lists) {
  double scale = 0;
  ASSERT_EQ(host_database_call('GSCL', &scale, nullptr, nullptr), host::no_error);
  EXPECT_EQ(scale, 100);
  double half = 50, none = 0;
  EXPECT_EQ(host_database_call('CDRS', &half, nullptr, nullptr), host::no_error);
  // A scale of 0 is refused and also leaves no entry in the request list checked below.
  EXPECT_EQ(host_database_call('CDRS', &none, nullptr, nullptr), host::err_bad_parameter);
  host::zoom_box_record box;
  box.set<host::zoom_box::max_x>(5);
  EXPECT_EQ(host_database_call('SZOM', box.data(), nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().dbs().box, (hostsim::zoom{0, 0, 5, 0}));
  // A null box asks for the home view, which brings back home_box and is logged as its own kind of
  // request.
  EXPECT_EQ(host_database_call('SZOM', nullptr, nullptr, nullptr), host::no_error);
  EXPECT_EQ(store().dbs().box, store().dbs().home_box);
  unsigned char one = 1;
  host_database_call('RBDB', nullptr, nullptr, nullptr);
  host_action_call('RBLD', &one, nullptr, nullptr);
  host_action_call('DOOM', nullptr, nullptr, nullptr);
  // Requests are kept in call order with their argument: 50 appears with six decimals and the
  // rebuild flag as 1. The GSCL query adds nothing.
  EXPECT_THAT(store().dbs().requests,
              ElementsAre("CDRS 50.000000", "SZOM", "SZOM home", "RBDB", "RBLD 1", "DOOM"));

  HostPtr ids = nullptr;
  ASSERT_EQ(host_database_call('GSDI', &ids, nullptr, nullptr), host::no_error);
  ASSERT_EQ(BMGetPtrSize(ids), 16);
  hostsim::database_id first;
  std::memcpy(first.data(), ids, 8);
  // The ids handed out begin with entry 1 of the database list; entry 0 is not among them.
  EXPECT_EQ(first, store().dbs().all()[1].id);
  BMKillPtr(&ids);
  ASSERT_EQ(host_database_call('GLDI', &ids, nullptr, nullptr), host::no_error);
  // An empty list is still a block of size 0, and it is released like any other.
  EXPECT_EQ(BMGetPtrSize(ids), 0);
  BMKillPtr(&ids);
}

TEST_F(element_store_test, one_parameter_editing_session_at_a_time) {
  hostsim::memo_parts parts;
  parts[em::parameters::offset] = std::vector<unsigned char>(1080, 9);
  const auto& e = seed(6, {}, parts);
  host::parameter_editing_record editing;
  editing.set<host::parameter_editing::type>(6);
  // The session names its element by type and index; the editing record is given no GUID.
  editing.set<host::parameter_editing::index>(uint32_t(e.index()));
  host::parameter_editing_record out;
  // No session is open yet, so there are no parameters to hand out.
  EXPECT_EQ(host_utility_call('GPAR', out.data(), nullptr, nullptr), host::err_bad_parameter);
  ASSERT_EQ(host_utility_call('OPAR', editing.data(), nullptr, nullptr), host::no_error);
  // The second open is refused even for the same element, and the first session goes on: GPAR
  // right after it still answers.
  EXPECT_EQ(host_utility_call('OPAR', editing.data(), nullptr, nullptr), host::err_bad_parameter);
  ASSERT_EQ(host_utility_call('GPAR', out.data(), nullptr, nullptr), host::no_error);
  HostHandle params = out.get<host::parameter_editing::parameters>();
  EXPECT_EQ(bytes_of(params), std::vector<unsigned char>(1080, 9));
  BMKillHandle(&params);
  ASSERT_EQ(host_utility_call('CPAR', nullptr, nullptr, nullptr), host::no_error);
  EXPECT_EQ(host_utility_call('CPAR', nullptr, nullptr, nullptr), host::err_bad_parameter);
  // The session was closed above, so the refusal now comes from the element: index 5 does not
  // exist, hence err_deleted and not err_bad_parameter.
  editing.set<host::parameter_editing::index>(5);
  EXPECT_EQ(host_utility_call('OPAR', editing.data(), nullptr, nullptr), host::err_deleted);
}

TEST_F(element_store_test, line_points_and_neig_types) {
  const auto& l = seed_line(1, 2, 3, 4);
  host::neig_record neig;
  neig.set<host::neig::type>(host::neig::line_point);
  neig.set<host::neig::guid>(l.guid());
  // Point 1 is the line's start at (1, 2) and point 2 its end at (3, 4). Both neighbours, 0 and 3,
  // are refused and leave the coordinates at zero.
  const std::tuple<uint16_t, int32_t, double, double> points[] = {
      {1, host::no_error, 1, 2},
      {2, host::no_error, 3, 4},
      {0, host::err_bad_parameter, 0, 0},
      {3, host::err_bad_parameter, 0, 0}};
  for (const auto& [point, answer, x, y] : points) {
    SCOPED_TRACE(point);
    neig.set<host::neig::point>(point);
    double xy[2] = {0, 0};
    EXPECT_EQ(host_utility_call('NTOC', neig.data(), xy, nullptr), answer);
    EXPECT_EQ(xy[0], x);
    EXPECT_EQ(xy[1], y);
  }
  // Neig type 40 also belongs to a line, as the table below shows, but it does not name a point,
  // so it has no coordinates to give.
  neig.set<host::neig::type>(40);
  neig.set<host::neig::point>(1);
  double xy[2];
  EXPECT_EQ(host_utility_call('NTOC', neig.data(), xy, nullptr), host::err_bad_parameter);

  // The mapping is not one to one: neig types 40 and 39 both lead to element type 19, so it cannot
  // simply be reversed.
  const std::pair<uint32_t, uint32_t> types[] = {{1, 1}, {5, 2}, {40, 19}, {39, 19}, {52, 26}};
  for (const auto& [neig_type, type] : types) {
    uint32_t in = neig_type;
    // The second slot holds a marker value, which would show a write past the first result.
    uint32_t out[2] = {0, 0xAAAAAAAA};
    ASSERT_EQ(host_utility_call('NTOE', &in, out, nullptr), host::no_error) << neig_type;
    EXPECT_EQ(out[0], type);
    EXPECT_EQ(out[1], 0xAAAAAAAAu) << "only the first u32 is written";
  }
  uint32_t unknown = 3, out = 0;
  EXPECT_EQ(host_utility_call('NTOE', &unknown, &out, nullptr), host::err_bad_parameter);
}

}  // namespace
