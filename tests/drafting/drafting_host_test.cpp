// The simulated host's side of texts, labels and dimensions: the has-memo byte kept as written,
// memo parts taken only with it, a linear dimension's count derived from its points, and the
// default records of the types.
#include <gmock/gmock.h>

#include <cstring>

#include "drafting/drafting_fixture.h"
#include "framework/elements/memo_release.h"
#include "host/annotation_records.h"
#include "host/drafting_records.h"
#include "hostsim/library/library.h"
#include "hostsim/library/parameters.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace em = host::element_memo;

// Works on the host's create and change calls with raw records and memos, without any wrapper
// class, so what is checked is the simulated host's own behaviour.
class element_pattern_host : public drafting_test::drafting_fixture {
 protected:
  // A memo of one handle at the part's offset, of `bytes` bytes of 7.
  template <class Part>
  static host::element_memo_record memo_with(int32_t bytes) {
    // The handle belongs to the caller: created() releases it after the call, and a test that
    // passes the memo to a change has to release it itself.
    host::element_memo_record m;
    HostHandle h = BMAllocateHandle(bytes, 2, 0);
    std::memset(*h, 7, std::size_t(bytes));
    m.set<Part>(h);
    return m;
  }
  hostsim::stored_element& created(uint32_t type, unsigned char has_memo,
                                   host::element_memo_record* memo) {
    host::element_record r;
    r.set<eh::type>(type);
    r.set<eh::has_memo>(has_memo);
    EXPECT_EQ(host_element_create(r.data(), memo ? memo->data() : nullptr), host::no_error);
    // The host keeps its own copy of the parts it takes, so the memo is released whether it was
    // taken or ignored. A test needs a new memo_with() before its next call.
    if (memo) release_memo(*memo);
    // The create writes the new guid back into r, which is how the stored element is found.
    return *store().find(r.get<eh::guid>());
  }
};

TEST_F(element_pattern_host, the_has_memo_byte_is_kept_as_written_and_decides_the_memo) {
  for (uint32_t type : {11u, 15u, 16u}) {
    SCOPED_TRACE(type);
    auto m = memo_with<em::text>(4);
    hostsim::stored_element& without = created(type, 0, &m);
    EXPECT_EQ(without.record.get<eh::has_memo>(), 0);
    EXPECT_TRUE(without.memo.empty()) << "a memo with has-memo 0 is ignored";

    m = memo_with<em::text>(4);
    hostsim::stored_element& with = created(type, 1, &m);
    EXPECT_EQ(with.record.get<eh::has_memo>(), 1);
    EXPECT_EQ(with.memo.at(em::text::offset).size(), 4u);

    hostsim::stored_element& none = created(type, 1, nullptr);
    EXPECT_EQ(none.record.get<eh::has_memo>(), 1) << "as written, memo or not";
  }
  // Other types keep the store's rule: the byte says whether parts are held.
  auto m = memo_with<em::text>(4);
  // Type 19 is given has-memo 0 together with a memo, and the byte comes back as 1 because a part
  // is held.
  EXPECT_EQ(created(19, 0, &m).record.get<eh::has_memo>(), 1);
}

TEST_F(element_pattern_host, a_change_with_has_memo_0_keeps_the_stored_parts) {
  auto m = memo_with<em::text>(4);
  hostsim::stored_element& e = created(15, 1, &m);
  // The copy of the stored record carries the guid by which the change finds its element.
  host::element_record r = e.record.full();
  r.set<eh::has_memo>(0);
  m = memo_with<em::text>(9);
  EXPECT_EQ(host_element_change(r.data(), host::full_element_mask().data(), m.data(), em::all_parts,
                                true),
            host::no_error);
  release_memo(m);
  // The 9 bytes offered were ignored and the 4 stored ones remain, although the byte itself is now
  // 0. For these types a has-memo of 0 therefore does not mean that no parts are stored.
  EXPECT_EQ(store().find(r.get<eh::guid>())->memo.at(em::text::offset).size(), 4u);
  EXPECT_EQ(store().find(r.get<eh::guid>())->record.get<eh::has_memo>(), 0);
}

TEST_F(element_pattern_host, a_linear_dimensions_count_follows_its_stored_points) {
  // Three whole points and 5 stray bytes: the count is the size divided by the record size,
  // rounded down, so 3.
  auto m = memo_with<em::dimension_points>(3 * int32_t(host::dimension_point::size) + 5);
  hostsim::stored_element& e = created(11, 1, &m);
  EXPECT_EQ(e.record.get<host::dimension::point_count>(), 3u) << "whole records only";
  host::element_record r = e.record.full();
  // The record claims 9 points while the memo brings one; the host overrides the claim and stores
  // 1.
  r.set<host::dimension::point_count>(9);
  m = memo_with<em::dimension_points>(int32_t(host::dimension_point::size));
  host::element_header_record header(r.data());
  ASSERT_EQ(host_element_change(r.data(), host::full_element_mask().data(), m.data(), em::all_parts,
                                true),
            host::no_error);
  release_memo(m);
  EXPECT_EQ(store().find(header.get<eh::guid>())->record.get<host::dimension::point_count>(), 1u);
}

TEST_F(element_pattern_host, default_records_carry_the_fields_their_classes_read) {
  // With two parameters on the part, the size comparison at the end cannot pass on two empty
  // lists.
  hostsim::library::find(4)->parameters.resize(2);
  const host::element_record& text = store().defaults(15, 0);
  EXPECT_EQ(text.get<host::text::width>(), 20.0);
  EXPECT_EQ(text.get<host::text::at_220>(), 1u);
  const host::element_record& dim = store().defaults(11, 0);
  EXPECT_NE(dim.get<host::dimension::point_code>(), 0u);
  EXPECT_NE(dim.get<host::dimension::point_value>(), 0.0);
  EXPECT_EQ(store().defaults(14, 0).get<host::angle_dimension::pen_3>(), 3);
  const host::element_record& label = store().defaults(16, 0);
  EXPECT_EQ(label.get<host::label::kind>(), host::label::symbol_kind);
  EXPECT_EQ(label.get<host::label::library_index>(), 4) << "the standard label part";
  EXPECT_EQ(label.get<eh::has_memo>(), 1);
  EXPECT_EQ(hostsim::kept_parameters(store().default_memo(16, 0)).size(),
            hostsim::library::find(4)->parameters.size());
}

}  // namespace
