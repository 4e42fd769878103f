// Where the simulated host is as strict as a host: each case is an add-on fault, made in a test
// double, that the host now refuses or reports, beside the right way, which it takes.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>

#include "element_support.h"
#include "framework/construction/line.h"
#include "framework/construction/wall.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "host/construction_records.h"
#include "host/view_records.h"
#include "kit/element_fixture.h"

namespace {

using namespace Archi_frame;
using element_support::whole_record_element;
namespace eh = host::element_header;
namespace em = host::element_memo;

class strict_host : public testkit::element_fixture {
 protected:
  // An element as the user draws it: from the tool's defaults, which carry the host's own bytes.
  host::element_record drawn(uint32_t type) {
    host::element_record r = store().defaults(type, 0);
    EXPECT_EQ(host_element_create(r.data(), nullptr), host::no_error);
    return r;
  }
  host::neig_record neig_of(uint32_t neig_type, const host::guid& guid) {
    host::neig_record n;
    n.set<host::neig::type>(neig_type);
    n.set<host::neig::guid>(guid);
    n.set<host::neig::point>(1);
    return n;
  }
  Archi_plan plan_{nullptr, 0, true};
};

// An element listed with the neig of another element (a wall's, type 1) sends that neig type with
// its own GUID: the host no longer edits or selects it.
TEST_F(strict_host, a_neig_of_another_elements_type_names_nothing) {
  struct row {
    const char* name;
    uint32_t neig_type;
    bool taken;
  };
  for (const row& k : {row{"the line's own neig", 40, true}, row{"a wall's neig", 1, false}}) {
    SCOPED_TRACE(k.name);
    const host::element_record r = drawn(host::line::type);
    const host::guid g = r.get<eh::guid>();
    const host::neig_record held = neig_of(k.neig_type, g);
    Archi_line line(r, &plan_, &held);
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(2.0);
    EXPECT_EQ(line.edit(drag), k.taken);
    EXPECT_EQ(store().find(g)->record.get<host::line::begin_x>(), k.taken ? 2.0 : 0.0);
    Archi_pick pick(&line);
    EXPECT_EQ(pick.select(), k.taken);
    EXPECT_EQ(store().is_selected(g), k.taken);
    store().clear_selection();
  }
}

// A read with a mask would pick parts of the record: the host reads only the whole, with mask 0.
TEST_F(strict_host, a_read_with_a_mask_is_refused_and_writes_nothing) {
  const host::element_record line = drawn(host::line::type);
  for (const uint32_t mask : {0u, 1u, 0x80000000u}) {
    SCOPED_TRACE(mask);
    host::element_record r;
    r.set<eh::guid>(line.get<eh::guid>());
    EXPECT_EQ(host_element_get(r.data(), mask),
              mask == 0 ? host::no_error : host::err_bad_parameter);
    EXPECT_EQ(r.get<eh::type>(), mask == 0 ? host::line::type : 0u);
  }
}

// An edit neig with point flags set picks a part of the element: the host moves nothing.
TEST_F(strict_host, an_edit_neig_with_point_flags_moves_nothing) {
  for (const uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    const host::element_record r = drawn(host::line::type);
    const host::guid g = r.get<eh::guid>();
    host::neig_record held = neig_of(40, g);
    held.set<host::neig::point_flags>(flags);
    Archi_line line(r, &plan_, &held);
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(2.0);
    EXPECT_EQ(line.edit(drag), flags == 0);
    EXPECT_EQ(store().find(g)->record.get<host::line::begin_x>(), flags == 0 ? 2.0 : 0.0);
  }
}

// A class that writes only the memo parts it knows, changing its element with the delete flag:
// the parts it left out are gone, as a host deletes them.
TEST_F(strict_host, a_change_with_the_delete_flag_deletes_the_parts_its_memo_lacks) {
  struct row {
    const char* name;
    bool with_gables;
  };
  for (const row& k :
       {row{"the memo carries the gables", true}, row{"the memo holds its text only", false}}) {
    SCOPED_TRACE(k.name);
    hostsim::memo_parts parts;
    parts[em::text::offset] = {'a', 0};
    parts[em::gables::offset] = std::vector<unsigned char>(88, 7);
    host::element_record seeded;
    seeded.set<eh::has_memo>(1);
    const host::guid g = seed(6, seeded, parts).guid();
    whole_record_element object(store().find(g)->record.full(), &plan_);
    host::element_memo_record memo;
    HostHandle text = BMAllocateHandle(2, 2, 0);
    (*text)[0] = 'b';
    memo.set<em::text>(text);
    HostHandle gables = k.with_gables ? BMAllocateHandle(88, 2, 0) : nullptr;
    memo.set<em::gables>(gables);
    host::element_record full = object.record();
    ASSERT_TRUE(object.write_change(full, &memo, &plan_));
    BMKillHandle(&text);
    if (gables) BMKillHandle(&gables);
    const hostsim::stored_element& e = *store().find(g);
    EXPECT_EQ(e.memo.at(em::text::offset), (std::vector<unsigned char>{'b', 0}));
    EXPECT_EQ(e.memo.count(em::gables::offset), k.with_gables ? 1u : 0u);
  }
}

// A class keeping fewer bytes of its record than its type's part writes zeros over the host's
// own bytes behind them: the change is reported.
class leading_bytes : public Archi_element {
 public:
  leading_bytes(const host::element_record& record, Archi_drawing* drawing, std::size_t kept)
      : Archi_element(host::element_header_record(record.data()), drawing, nullptr),
        record_(record),
        kept_(kept) {}
  bool store(const host::element_record*, host::element_memo_record*) override {
    host::element_record full;
    std::memcpy(full.data(), record_.data(), kept_);
    return write(full, nullptr, nullptr);
  }
  bool create(Archi_drawing*) override { return false; }
  bool reload() override { return false; }

 private:
  host::element_record record_;
  std::size_t kept_;
};

TEST_F(strict_host, a_class_keeping_too_few_bytes_of_its_record_is_reported) {
  struct row {
    const char* name;
    uint32_t type;
    std::function<std::unique_ptr<Archi_element>(const host::element_record&, Archi_drawing*)> make;
    const char* reported;  // null: nothing is
  };
  const auto first = [](std::size_t kept) {
    return [kept](auto& r, auto* d) { return std::make_unique<leading_bytes>(r, d, kept); };
  };
  const row rows[] = {
      {"the wall class", host::wall::type,
       [](auto& r, auto* d) { return std::make_unique<Archi_wall>(r, d, nullptr); }, nullptr},
      {"the wall's part, 408 bytes", host::wall::type, first(408), nullptr},
      {"352 bytes of a wall", host::wall::type, first(352), "writes over byte 352"},
      {"the line class", host::line::type,
       [](auto& r, auto* d) { return std::make_unique<Archi_line>(r, d, nullptr); }, nullptr},
      {"the line's part, 232 bytes", host::line::type, first(232), nullptr},
      {"200 bytes of a line", host::line::type, first(200), "writes over byte 200"},
      {"a section element's part, 168 bytes", host::section_element::type, first(168), nullptr},
      {"144 bytes of a section element", host::section_element::type, first(144),
       "writes over byte 144"},
  };
  for (const row& k : rows) {
    SCOPED_TRACE(k.name);
    const host::element_record r = drawn(k.type);
    std::unique_ptr<Archi_element> element = k.make(r, &plan_);
    element->set_modified();
    EXPECT_TRUE(element->store(nullptr, nullptr));
    const std::vector<std::string> problems = host().take_problems();
    if (k.reported) {
      EXPECT_THAT(problems, ::testing::ElementsAre(::testing::HasSubstr(k.reported)));
    } else {
      EXPECT_THAT(problems, ::testing::IsEmpty());
    }
  }
}

// A class that re-creates its element from the record it read, still naming the live element,
// is refused; a record whose identity was cleared makes a new element.
class recreated_from_its_record : public whole_record_element {
 public:
  using whole_record_element::whole_record_element;
  bool create(Archi_drawing*) override {
    return host_element_create(record().data(), nullptr) == host::no_error;
  }
};

TEST_F(strict_host, creating_from_a_record_that_names_a_live_element_is_refused) {
  struct row {
    const char* name;
    std::function<void(host::element_record&)> prepare;
    bool created;
  };
  const row rows[] = {
      {"the record as read", [](host::element_record&) {}, false},
      {"its GUID cleared, its index kept", [](host::element_record& r) { r.set<eh::guid>({}); },
       true},
  };
  for (const row& k : rows) {
    SCOPED_TRACE(k.name);
    const host::element_record r = drawn(host::line::type);
    recreated_from_its_record copy(r, &plan_);
    k.prepare(copy.record());
    const int32_t before = store().count(host::line::type);
    EXPECT_EQ(copy.create(&plan_), k.created);
    EXPECT_EQ(store().count(host::line::type), before + (k.created ? 1 : 0));
  }
  // The drawing's re-creation clears the record's identity itself.
  const host::element_record r = drawn(host::line::type);
  host::element_record again = r;
  ASSERT_TRUE(plan_.create_element(again, nullptr));
  EXPECT_EQ(store().find(r.get<eh::guid>()), nullptr);
  EXPECT_NE(store().find(again.get<eh::guid>()), nullptr);
}

}  // namespace
