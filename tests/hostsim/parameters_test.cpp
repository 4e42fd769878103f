// The simulated host's parameter records: the element store keeps copies with their array
// data, every list it hands out carries fresh array handles, and releasing a list frees its
// array handles first.
#include <gmock/gmock.h>

#include <random>

#include "framework/library/parameter_list.h"
#include "host/forwarders.h"
#include "host/library_records.h"
#include "hostsim/core/memory.h"
#include "hostsim/library/parameters.h"
#include "kit/element_fixture.h"

using namespace Archi_frame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace hp = host::parameter;
namespace em = host::element_memo;

namespace {

host::parameter_record named(uint32_t type, const char* name) {
  host::parameter_record r;
  r.set<hp::type_code>(type);
  std::memcpy(r.data() + hp::name_offset, name, std::strlen(name));
  return r;
}

host::parameter_record array_naming(HostHandle values) {
  auto r = named(4, "values");
  r.set<hp::type_modifier>(hp::array_modifier);
  r.set<hp::rows>(1);
  r.set<hp::columns>(2);
  r.set<hp::array>(values);
  return r;
}

HostHandle list_of(const std::vector<host::parameter_record>& records) {
  HostHandle h = BMAllocateHandle(int32_t(records.size() * hp::size), 2, 0);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::memcpy(*h + i * hp::size, records[i].data(), hp::size);
  return h;
}

class parameter_memo_hostsim : public testkit::element_fixture {
 protected:
  void TearDown() override {
    for (auto* p : made_) delete p;
    element_fixture::TearDown();
  }

  // The add-on's list of a length, a real array and a text array, as its writer makes it.
  HostHandle addon_list() {
    auto length = named(2, "ac_Thickness");
    length.set<hp::number>(0.25);
    made_.push_back(new Archi_length_parameter(length));
    auto* reals = new Archi_real_parameter(4, 2, 1);
    reals->fill_cells(1.5, 2, 1);
    made_.push_back(reals);
    auto* texts = new Archi_string_parameter(12, 1, 2);
    texts->fill_cells(u"x", 1, 2);
    texts->set(u"", 0, 1, false);
    made_.push_back(texts);
    HostHandle list = nullptr;
    EXPECT_TRUE(write_parameter_list(made_, list));
    return list;
  }

  // Creates an object whose memo holds the list; the add-on's memo is released at once.
  host::guid create_with(HostHandle list) {
    host::element_memo_record memo;
    memo.set<em::parameters>(list);
    host::element_record r;
    r.set<host::element_header::type>(6);
    r.set<host::object_element::library_index>(1);  // an object places a loaded part
    r.set<host::object_element::library_index>(1);  // an object places a loaded part
    EXPECT_EQ(host_element_create(r.data(), memo.data()), host::no_error);
    EXPECT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
    return r.get<host::element_header::guid>();
  }

  HostHandle memo_list(const host::guid& g, host::element_memo_record& memo) {
    EXPECT_EQ(host_element_get_memo(g.bytes.data(), memo.data(), em::all_parts), host::no_error);
    return memo.get<em::parameters>();
  }

  std::vector<Archi_parameter*> made_;
};

TEST_F(parameter_memo_hostsim, the_store_keeps_copies_and_hands_out_fresh_array_handles) {
  const host::guid g = create_with(addon_list());  // the add-on's handles are gone now
  const auto kept = hostsim::parameters_of(*store().find(g));
  ASSERT_EQ(kept.size(), 3u);
  const auto* thickness = hostsim::find_parameter(kept, "AC_THICKNESS");
  ASSERT_NE(thickness, nullptr);
  EXPECT_EQ(thickness->number(), 0.25);
  EXPECT_EQ(hostsim::find_parameter(kept, "ac_thick"), nullptr);
  EXPECT_THAT(kept[1].numbers(), ElementsAre(1.5, 1.5));
  EXPECT_THAT(kept[2].texts(), ElementsAre(u"x", u""));

  host::element_memo_record first, second;
  HostHandle a = memo_list(g, first), b = memo_list(g, second);
  const host::parameter_record ra(*a + hp::size), rb(*b + hp::size);
  EXPECT_NE(ra.get<hp::array>(), rb.get<hp::array>());
  std::vector<Archi_parameter*> back;
  ASSERT_TRUE(read_parameter_list(a, 0, back));
  ASSERT_EQ(back.size(), made_.size());
  for (std::size_t i = 0; i < made_.size(); ++i) EXPECT_TRUE(back[i]->equals(*made_[i])) << i;
  for (auto* p : back) delete p;
  back.clear();
  EXPECT_EQ(host_dispose_element_memo(first.data()), host::no_error);
  EXPECT_EQ(host_dispose_element_memo(second.data()), host::no_error);
  EXPECT_EQ(host_dispose_element_memo(second.data()), host::no_error) << "a second dispose";

  // The parameter editing hands out a list of its own.
  host::parameter_editing_record editing, out;
  editing.set<host::parameter_editing::type>(6);
  editing.set<host::parameter_editing::index>(uint32_t(store().find(g)->index()));
  ASSERT_EQ(host_utility_call('OPAR', editing.data(), nullptr, nullptr), host::no_error);
  ASSERT_EQ(host_utility_call('GPAR', out.data(), nullptr, nullptr), host::no_error);
  HostHandle edited = out.get<host::parameter_editing::parameters>();
  ASSERT_TRUE(read_parameter_list(edited, 0, back));
  EXPECT_EQ(back.size(), 3u);
  for (auto* p : back) delete p;
  hostsim::dispose_parameter_list(edited);
  ASSERT_EQ(host_utility_call('CPAR', nullptr, nullptr, nullptr), host::no_error);
}

TEST_F(parameter_memo_hostsim, a_short_answer_gives_array_handles_to_whole_records_only) {
  const host::guid g = create_with(addon_list());
  host().short_answer("element_get_memo", 10);
  host::element_memo_record memo;
  HostHandle list = memo_list(g, memo);
  EXPECT_EQ(BMGetHandleSize(list), int32_t(3 * hp::size - 10));
  EXPECT_EQ(host_dispose_element_memo(memo.data()),
            host::no_error);  // nothing lost, nothing leaked
}

TEST_F(parameter_memo_hostsim, releasing_a_list_frees_array_handles_first_and_skips_null_ones) {
  // An array record that names no handle, and one that does.
  HostHandle values = BMAllocateHandle(16, 2, 0);
  host::element_memo_record memo;
  memo.set<em::parameters>(list_of({array_naming(nullptr), array_naming(values)}));
  EXPECT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
  EXPECT_THAT(hostsim::memory::bad_releases(), IsEmpty());

  // Two records naming one handle: the second release is a bad one.
  HostHandle shared = BMAllocateHandle(16, 2, 0);
  memo.set<em::parameters>(list_of({array_naming(shared), array_naming(shared)}));
  EXPECT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
  EXPECT_EQ(hostsim::memory::bad_releases().size(), 1u);
  EXPECT_THAT(host().take_problems(), ::testing::SizeIs(1));
}

// A kept array record that named no handle is handed out naming none; one seeded without kept
// array data names none either, whatever its value field held.
TEST_F(parameter_memo_hostsim, records_without_kept_array_data_name_no_handle) {
  const host::guid g = create_with(list_of({array_naming(nullptr)}));
  auto seeded = array_naming(reinterpret_cast<HostHandle>(0x1234));
  hostsim::memo_parts parts;
  parts[em::parameters::offset].assign(seeded.data(), seeded.data() + hp::size);
  const auto& other = seed(6, {}, parts);
  for (const host::guid& which : {g, other.guid()}) {
    host::element_memo_record memo;
    HostHandle list = memo_list(which, memo);
    ASSERT_EQ(BMGetHandleSize(list), int32_t(hp::size));
    EXPECT_EQ(host::parameter_record(*list).get<hp::array>(), nullptr);
    EXPECT_EQ(host_dispose_element_memo(memo.data()), host::no_error);
  }
}

// The store keeps and hands out parameter lists straight between handles and its byte parts;
// the plain forms go through a parameter_list. Seeded lists of numbers, texts and arrays (with,
// without and with empty handles), kept parts cut anywhere, short answers of every size and each
// allocation failing in turn: the same parts, the same handles and bytes, the same allocations.
class identical_parameter_parts : public testkit::element_fixture {
 protected:
  static std::vector<host::parameter_record> seeded_records(std::mt19937_64& rng) {
    std::vector<host::parameter_record> out;
    const int n = int(rng() % 7);
    for (int i = 0; i < n; ++i) {
      host::parameter_record r = named(uint32_t(1 + rng() % 12), ("p" + std::to_string(i)).c_str());
      for (int k = 0; k < 6; ++k) r.data()[rng() % hp::size] = (unsigned char)(rng() % 256);
      r.set<hp::type_modifier>(int16_t(rng() % 3 == 0 ? 0 : hp::array_modifier));
      if (r.get<hp::type_modifier>() == hp::array_modifier) {
        HostHandle values = nullptr;
        if (rng() % 4 != 0) {
          const auto size = int32_t(rng() % 3 == 0 ? 0 : 8 * (1 + rng() % 5));
          values = BMAllocateHandle(size, 2, 0);
          for (int32_t b = 0; b < size; ++b) (*values)[b] = char(rng() % 256);
        }
        r.set<hp::array>(values);
      }
      out.push_back(r);
    }
    return out;
  }

  static void release(HostHandle list, const std::vector<host::parameter_record>& records) {
    for (auto r : records)
      if (r.get<hp::type_modifier>() == hp::array_modifier)
        if (HostHandle h = r.get<hp::array>()) BMKillHandle(&h);
    BMKillHandle(&list);
  }

  // A handed-out list as bytes: each record with the handle it names replaced by the handle's
  // data, then any bytes after the last whole record.
  static std::vector<std::string> shown(HostHandle list) {
    std::vector<std::string> out;
    if (!list) return out;
    const auto size = std::size_t(BMGetHandleSize(list));
    std::size_t at = 0;
    for (; at + hp::size <= size; at += hp::size) {
      host::parameter_record r(*list + at);
      HostHandle values = r.get<hp::array>();
      std::string data = "-";
      if (values && hostsim::memory::live_handle_size(values)) {
        data = "#" + std::string(*values, *values + BMGetHandleSize(values));
        r.set<hp::array>(nullptr);
      }
      out.push_back(std::string(r.data(), r.data() + hp::size) + data);
    }
    out.emplace_back(*list + at, *list + size);
    return out;
  }
};

TEST_F(identical_parameter_parts, keeping_and_handing_out_match_the_plain_forms) {
  std::mt19937_64 rng(5923);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const auto records = seeded_records(rng);
    HostHandle list = list_of(records);
    hostsim::memo_parts kept, plain;
    plain[em::parameters::offset] = {1, 2, 3};  // kept over parts already there
    kept = plain;
    hostsim::keep_parameters(list, kept);
    hostsim::keep_parameter_list(hostsim::copy_parameter_list(list), plain);
    ASSERT_EQ(kept, plain);
    release(list, records);

    // The kept parts as a test may seed them: array records naming a stale handle, the values
    // part cut short or gone.
    if (round % 4 == 3)
      for (std::size_t at = 0; at + hp::size <= kept[em::parameters::offset].size(); at += hp::size)
        if (host::read<hp::type_modifier>(kept[em::parameters::offset].data() + at) ==
            hp::array_modifier)
          host::write<hp::array>(kept[em::parameters::offset].data() + at,
                                 reinterpret_cast<HostHandle>(0x1234));
    if (round % 3 == 1) {
      auto& values = kept[hostsim::parameter_values_part];
      values.resize(values.empty() ? 0 : rng() % values.size());
    } else if (round % 9 == 2) {
      kept.erase(hostsim::parameter_values_part);
    }
    const int32_t whole = int32_t(records.size() * hp::size);
    for (int32_t short_by : {0, 1, int32_t(hp::size), whole / 2, whole, whole + 7, -3}) {
      const uint64_t before = hostsim::memory::allocation_count();
      HostHandle direct = hostsim::hand_out_kept_parameters(kept, short_by);
      const uint64_t direct_allocations = hostsim::memory::allocation_count() - before;
      HostHandle through =
          hostsim::hand_out_parameter_list(hostsim::kept_parameters(kept), short_by);
      EXPECT_EQ(direct_allocations,
                hostsim::memory::allocation_count() - before - direct_allocations)
          << short_by;
      EXPECT_EQ(shown(direct), shown(through)) << short_by;
      hostsim::dispose_parameter_list(direct);
      hostsim::dispose_parameter_list(through);
      // Each allocation failing in turn leaves both without a list and nothing allocated.
      for (uint64_t nth = 1; nth <= direct_allocations; ++nth) {
        const std::size_t live = hostsim::memory::live().size();
        hostsim::memory::fail_allocation(nth);
        EXPECT_EQ(hostsim::hand_out_kept_parameters(kept, short_by), nullptr) << nth;
        hostsim::memory::fail_allocation(nth);
        EXPECT_EQ(hostsim::hand_out_parameter_list(hostsim::kept_parameters(kept), short_by),
                  nullptr)
            << nth;
        hostsim::memory::fail_allocation(0);
        EXPECT_EQ(hostsim::memory::live().size(), live) << nth;
      }
    }
  }
  EXPECT_THAT(hostsim::memory::bad_releases(), IsEmpty());
}

}  // namespace
