/*
 * Checks how an application makes, keeps and ends its one project context and the members that
 * hang from it. A member is made by its getter on the first request and recognised later by its
 * address, while counts of live host-memory objects show that nothing is made twice or left
 * behind. Closing the project, a closing event and the end of the application each end the context
 * together with its members. The later tests cover the plan's host requests, the narrowing of wide
 * text and the search for linked elements, which works on the shared application and so has to
 * close its project afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "framework/app/application.h"
#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/io/product_database.h"
#include "framework/library/lib_cache.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "framework/library/story_list.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/links.h"
#include "hostsim/project/attributes.h"
#include "probe_task.h"
#include "simulated_host.h"

using namespace Archi_frame;
namespace memory = hostsim::memory;

namespace {

// Counts the add-on's live blocks of kind object. Handles are left out, so a test that cares about
// them has to look for them separately.
std::size_t live_objects() {
  std::size_t n = 0;
  for (const auto& b : memory::live(memory::origin::addon))
    if (b.kind == "object") ++n;
  return n;
}

// Every project member, made through its getter; its address is the identity.
struct member {
  // The getter's result is passed on as an untyped address, so members of different classes can be
  // kept in one list; exists asks without making the member.
  const char* name;
  std::function<const void*(Archi_project&)> get;
  std::function<bool(const Archi_project&)> exists;
};
// Expected totals are taken from the size of this list, so a member added here is covered by the
// tests that loop over it; one left out goes unchecked.
const std::vector<member>& members() {
  static const std::vector<member> all = {
      {"plan", [](auto& p) { return static_cast<const void*>(&p.get_plan(0, false)); },
       [](auto& p) { return p.has_plan(); }},
      {"library", [](auto& p) { return static_cast<const void*>(&p.get_library()); },
       [](auto& p) { return p.has_library(); }},
      {"lib_cache", [](auto& p) { return static_cast<const void*>(&p.get_lib_cache()); },
       [](auto& p) { return p.has_lib_cache(); }},
      {"specification", [](auto& p) { return static_cast<const void*>(&p.get_specification()); },
       [](auto& p) { return p.has_specification(); }},
      {"spec_cache", [](auto& p) { return static_cast<const void*>(&p.get_spec_cache()); },
       [](auto& p) { return p.has_spec_cache(); }},
      {"story_list", [](auto& p) { return static_cast<const void*>(&p.get_story_list()); },
       [](auto& p) { return p.has_story_list(); }},
  };
  return all;
}

class project_test : public host_table_test {
 protected:
  void SetUp() override {
    host_table_test::SetUp();
    // Taken after the base SetUp, so that blocks made while the host is set up don't count.
    live_before_ = live_objects();
    bad_before_ = memory::bad_releases().size();
  }
  void TearDown() override {
    EXPECT_EQ(memory::bad_releases().size(), bad_before_) << "a block was released twice";
    host_table_test::TearDown();
  }
  std::size_t live_before_ = 0;
  std::size_t bad_before_ = 0;
};

// ---- The context ----

TEST_F(project_test, context_is_made_on_first_request_kept_until_closed_then_made_afresh) {
  Archi_application app;
  EXPECT_FALSE(app.has_project());
  Archi_project& first = app.get_project(0);
  EXPECT_EQ(live_objects(), live_before_ + 1) << "the context lives in host memory";
  EXPECT_EQ(&app.get_project(7), &first);
  EXPECT_EQ(first.kind(), 0u) << "the kind counts only when the context is made";
  for (const member& m : members()) EXPECT_FALSE(m.exists(first)) << m.name;

  app.close_project();
  EXPECT_FALSE(app.has_project());
  EXPECT_EQ(live_objects(), live_before_);
  EXPECT_EQ(app.get_project(3).kind(), 3u) << "a fresh context after closing";
}

TEST_F(project_test, each_member_is_made_once_and_all_end_with_the_context) {
  Archi_application app;
  Archi_project& project = app.get_project(0);
  std::vector<const void*> first;
  for (const member& m : members()) {
    const auto before = live_objects();
    first.push_back(m.get(project));
    EXPECT_TRUE(m.exists(project)) << m.name;
    EXPECT_EQ(live_objects(), before + 1) << m.name << " is made in host memory";
  }
  const auto all_made = live_objects();
  // The second round runs with every member present; equal addresses and an unchanged object count
  // show that the getters only return what they hold.
  for (std::size_t i = 0; i < members().size(); ++i)
    EXPECT_EQ(members()[i].get(project), first[i]) << members()[i].name << " made again";
  EXPECT_EQ(live_objects(), all_made);

  app.close_project();
  EXPECT_EQ(live_objects(), live_before_) << "every member ends with the context";
}

TEST_F(project_test, plan_arguments_count_only_on_its_first_request) {
  Archi_application app;
  Archi_plan& plan = app.get_project().get_plan(0, false);
  // The 5 and true are ignored, because the plan already exists from the first request.
  EXPECT_EQ(&app.get_project().get_plan(5, true), &plan);
  EXPECT_EQ(plan.kind(), 0u);
  EXPECT_EQ(plan.get_project(), &app.get_project()) << "the plan knows its context";
}

TEST_F(project_test, destroying_the_application_ends_the_context_its_members_and_the_progress) {
  {
    Archi_application app;
    Archi_project& project = app.get_project();
    for (const member& m : members()) m.get(project);
    app.get_progress();
    // Two are the context and the progress record; with the six members that makes 8 objects.
    EXPECT_EQ(live_objects(), live_before_ + 2 + members().size());
  }
  EXPECT_EQ(live_objects(), live_before_);
}

TEST_F(project_test, the_floors_below_reach_the_applications_context_or_an_elements_own) {
  // The shared application keeps its context between tests, so the last line of this test closes
  // it.
  Archi_project& held = the_application().get_project();
  EXPECT_EQ(&current_project(7), &held) << "the application's context, whatever the kind";

  Archi_project own(0, nullptr);
  host::element_record record;
  record.set<host::element_header::type>(host::line::type);
  const Archi_line in_own(record, &own.get_plan(), nullptr);
  EXPECT_EQ(&project_of(in_own), &own) << "an element reads the project of its drawing";
  Archi_plan alone(nullptr, 0, true);
  const Archi_line in_alone(record, &alone, nullptr);
  EXPECT_EQ(&project_of(in_alone), &held) << "a drawing of no project leaves the application's";
  EXPECT_EQ(&project_of(Archi_line()), &held) << "so does no drawing";
  the_application().close_project();
}

TEST_F(project_test, failed_allocation_raises_and_the_next_request_tries_again) {
  Archi_application app;
  // Arms a failure for the next allocation, which is the context's own.
  memory::fail_allocation(1);
  EXPECT_THROW(app.get_project(), host::out_of_memory);
  // The failed request must not leave a pointer behind, or the next one would return a context
  // that was never made.
  EXPECT_FALSE(app.has_project());
  Archi_project& project = app.get_project();

  for (const member& m : members()) {
    SCOPED_TRACE(m.name);
    const auto before = live_objects();
    memory::fail_allocation(1);
    EXPECT_THROW(m.get(project), host::out_of_memory);
    EXPECT_FALSE(m.exists(project));
    EXPECT_EQ(live_objects(), before);
    m.get(project);
    EXPECT_TRUE(m.exists(project));
  }
}

// ---- Project events ----

// Notes whether the application had a context when the event was offered.
class context_watcher : public probe_task {
 public:
  // Both pointers are borrowed: the application and the list have to outlive the task's last
  // event.
  context_watcher(const Archi_application* app, std::vector<bool>* seen)
      : probe_task("watcher", false, nullptr), app_(app), seen_(seen) {}
  bool on_project_event(Archi_project_event&) override {
    seen_->push_back(app_->has_project());
    return false;
  }

 private:
  const Archi_application* app_;
  std::vector<bool>* seen_;
};

struct project_event_case {
  const char* label;
  uint32_t event_id;
  bool context_before;  // made, with every member, before the event
  bool context_after;
  std::size_t allocations;  // host allocations the event makes
};
void PrintTo(const project_event_case& c, std::ostream* out) { *out << c.label; }

// Event 32 ends the context, 64 leaves things as they are, and 3 and 0 make sure that a context
// and plan exist. Where nothing exists, event 32 still makes both and then ends them: 2
// allocations, with no object left from either.
const project_event_case project_event_cases[] = {
    {"closing_with_no_context_makes_context_and_plan_then_ends_both", 32, false, false, 2},
    {"closing_ends_the_context_and_every_member", 32, true, false, 0},
    {"event_64_makes_nothing", 64, false, false, 0},
    {"event_64_keeps_everything", 64, true, true, 0},
    {"another_event_with_no_context_makes_context_and_plan", 3, false, true, 2},
    {"another_event_keeps_the_context_and_its_members", 3, true, true, 0},
    {"event_0_is_another_event", 0, false, true, 2},
};

class project_event_test : public project_test,
                           public ::testing::WithParamInterface<project_event_case> {};

TEST_P(project_event_test, offers_the_event_then_resets_or_ends_the_context) {
  const project_event_case& c = GetParam();
  // Declared before the application, so that it is still there while the application and its task
  // are ended.
  std::vector<bool> seen;
  Archi_application app;
  // The task is itself one live object, which is why the count after a closing event is expected
  // to be one more than at the start.
  app.add_task(new context_watcher(&app, &seen), false);
  const Archi_project* before = nullptr;
  std::vector<const void*> made;
  if (c.context_before) {
    Archi_project& project = app.get_project();
    for (const member& m : members()) made.push_back(m.get(project));
    before = &project;
  }
  const auto live_before_event = live_objects();
  const auto allocations = memory::allocation_count();
  const int kept_before = count_of("keep_loaded");

  EXPECT_EQ(app.on_project_event(c.event_id, 0), 0);

  // The expected list has one entry: the task is asked once, and sees the state from before the
  // event.
  EXPECT_EQ(seen, std::vector<bool>{c.context_before}) << "offered before the context changes";
  EXPECT_EQ(count_of("keep_loaded") - kept_before, 1);
  EXPECT_EQ(memory::allocation_count() - allocations, c.allocations);
  EXPECT_EQ(app.has_project(), c.context_after);
  if (c.context_after && c.context_before) {
    EXPECT_EQ(&app.get_project(), before);
    for (std::size_t i = 0; i < members().size(); ++i)
      EXPECT_EQ(members()[i].get(app.get_project()), made[i]) << members()[i].name;
    EXPECT_EQ(live_objects(), live_before_event);
  }
  if (c.context_after && !c.context_before) {
    EXPECT_TRUE(app.get_project().has_plan());
    EXPECT_FALSE(app.get_project().has_library()) << "only the plan is made";
  }
  if (!c.context_after) {
    EXPECT_EQ(live_objects(), live_before_ + 1) << "only the task is left";
  }
}

INSTANTIATE_TEST_SUITE_P(cases, project_event_test, ::testing::ValuesIn(project_event_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- The members' host requests ----

TEST_F(project_test, plan_asks_the_host_to_rebuild_and_to_regenerate) {
  std::vector<int> regenerate_flags;
  host().set_family_handler("database_call", 'RBDB', [](void*, void*, void*) { return 0; });
  // The handler notes -1 when no flag is passed, which keeps a missing flag apart from one that is
  // 0.
  host().set_family_handler("action_call", 'RBLD', [&](void* flag, void*, void*) {
    regenerate_flags.push_back(flag ? *static_cast<unsigned char*>(flag) : -1);
    return 0;
  });
  Archi_application app;
  Archi_plan& plan = app.get_project().get_plan();
  EXPECT_EQ(plan.rebuild_database(), 0);
  EXPECT_EQ(codes_of("database_call"), std::vector<host::fourcc>{'RBDB'});
  plan.regenerate();
  EXPECT_EQ(codes_of("action_call"), std::vector<host::fourcc>{'RBLD'});
  EXPECT_EQ(regenerate_flags, std::vector<int>{1}) << "regenerate on";
  remove(host::slot::database_call);
  EXPECT_EQ(plan.rebuild_database(), host::err_no_operation) << "the host's code is answered";
}

TEST_F(project_test, members_answer_empty_until_their_host_data_is_read) {
  Archi_application app;
  Archi_project& project = app.get_project();
  host::guid guid;
  guid.bytes[0] = 1;
  EXPECT_EQ(project.get_plan().get_element(guid, 0), nullptr);
  EXPECT_EQ(project.get_library().definition_by_file(u"Veltrane Wall Covering.lpo"), nullptr);
  // Removed from the highest index down, so that a removal can't shift an index still to come.
  for (int32_t i = host().attributes().count(10); i > 0; --i) host().attributes().remove(10, i);
  std::string font = "unchanged";
  EXPECT_FALSE(project.get_spec_cache().first_font(font, true));
  EXPECT_FALSE(project.get_spec_cache().next_font(font, false));
  std::set<std::string> charsets = {"unchanged"};
  project.get_spec_cache().font_charsets(charsets, "Arial");
  EXPECT_TRUE(charsets.empty());
  // The story list reads the host's stories when it is made: a fresh host has its ground floor.
  EXPECT_EQ(project.get_story_list().count(), 1u);
}

TEST(narrow_string, wide_text_becomes_code_page_bytes_up_to_its_first_nul) {
  EXPECT_EQ(narrow_string(u"Kestor"), "Kestor");
  EXPECT_EQ(narrow_string(u""), "");
  EXPECT_EQ(narrow_string(u"caf\u00e9"), "caf\xe9");
  // The expected literal is split because a b straight after the escape would be read as a further
  // hexadecimal digit.
  EXPECT_EQ(narrow_string(u"a\u20acb"),
            "a\x80"
            "b")
      << "the euro sign is a code page byte";
  EXPECT_EQ(narrow_string(u"a\u0100b"), "a?b") << "no narrow form";
  // The explicit length of 5 lets the view reach past the zero, so it is narrow_string that stops
  // there and drops cd.
  EXPECT_EQ(narrow_string(std::u16string_view(u"ab\0cd", 5)), "ab");
}

// ---- linked_known_element ----

host::guid guid_of(unsigned char n) {
  host::guid g;
  g.bytes[0] = n;
  g.bytes[15] = n;
  return g;
}

// An element of no class of its own: only its GUID is asked for.
class plain_element : public Archi_element {
 public:
  using Archi_element::Archi_element;
  bool store(const host::element_record*, host::element_memo_record*) override { return false; }
  bool create(Archi_drawing*) override { return false; }
  bool reload() override { return false; }
};

class linked_element_test : public project_test {
 protected:
  // linked_known_element makes a context in the shared application, so it is closed here before
  // the objects are counted. The loop over the blocks is needed because handles aren't part of
  // that count.
  void TearDown() override {
    the_application().close_project();
    EXPECT_EQ(live_objects(), live_before_);
    EXPECT_TRUE(memory::live(memory::origin::host).empty());
    for (const auto& b : memory::live(memory::origin::addon))
      EXPECT_NE(b.kind, "handle") << "the host's link list was kept";
    project_test::TearDown();
  }
  plain_element element_{header_of(guid_of(9)), nullptr, nullptr};

 private:
  static host::element_header_record header_of(const host::guid& g) {
    host::element_header_record h;
    h.set<host::element_header::type>(6);
    h.set<host::element_header::guid>(g);
    return h;
  }
};

TEST_F(linked_element_test, null_element_answers_0_but_makes_context_and_plan) {
  // The answer needs no links, so the host isn't asked, yet the project and plan are made and
  // stay.
  EXPECT_EQ(linked_known_element(nullptr), 0u);
  EXPECT_TRUE(hostsim::element_links::asked().empty());
  ASSERT_TRUE(the_application().has_project());
  EXPECT_TRUE(the_application().get_project().has_plan());
}

struct links_case {
  const char* label;
  int32_t answer;
  std::vector<host::guid> links;
  // How many more links the host reports than its list holds.
  int32_t count_extra;
};
void PrintTo(const links_case& c, std::ostream* out) { *out << c.label; }

// In the last case the list holds 1 GUID and the host reports 1 + 5 = 6, so the reading has to be
// limited by the size of the list and not by the count alone.
const links_case links_cases[] = {
    {"host_error", host::err_deleted, {}, 0},
    {"no_links", 0, {}, 0},
    {"links_no_element_class_can_read", 0, {guid_of(1), guid_of(2)}, 0},
    {"count_beyond_the_list_is_not_read", 0, {guid_of(1)}, 5},
};

class linked_element_cases : public linked_element_test,
                             public ::testing::WithParamInterface<links_case> {};

TEST_P(linked_element_cases, answers_0_and_releases_the_list) {
  const links_case& c = GetParam();
  if (c.answer != host::no_error)
    host().inject({"element_get_links", std::nullopt, 0, c.answer});
  else
    hostsim::element_links::set(guid_of(9), c.links,
                                static_cast<int32_t>(c.links.size()) + c.count_extra);
  EXPECT_EQ(linked_known_element(&element_), 0u);
  if (c.answer == host::no_error) {
    EXPECT_EQ(hostsim::element_links::asked(), std::vector<host::guid>{guid_of(9)});
  }
  // One call in each case: a failure isn't tried again.
  EXPECT_EQ(count_of("element_get_links"), 1);
}

INSTANTIATE_TEST_SUITE_P(cases, linked_element_cases, ::testing::ValuesIn(links_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(linked_element_test, host_lacking_the_operation_answers_0) {
  remove(host::slot::element_get_links);
  EXPECT_EQ(linked_known_element(&element_), 0u);
}

}  // namespace
