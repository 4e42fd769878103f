// Tab pages embedded in an owner dialog, with a page class of the test's own.
#include <gtest/gtest.h>

#include <memory>

#include "dialog_fixture.h"
#include "framework/app/tab_page.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using strings = std::vector<std::string>;

constexpr int16_t owner_resource = 310;
constexpr int16_t tab_control = 1;

class tab_page_test : public dialog_test {
 protected:
  void SetUp() override {
    dialog_test::SetUp();
    dg::define_resource(owner_resource, {"Owner", 400, 300, {{20, 0, 0, 10, 30, 380, 250, ""}}});
  }
  static std::size_t closes() { return calls_of("DGModelessClose").size(); }

  strings log_;
  log_dialog owner_{"owner", &log_, owner_resource};
};

TEST_F(tab_page_test, a_new_page_is_embedded_and_waits_for_its_id) {
  test_page page("page", nullptr, tab_control, 2, 77);
  EXPECT_TRUE(page.is_embedded());
  EXPECT_EQ(page.get_dialog_id(), Archi_dialog::none);
  EXPECT_EQ(page.tab_control_item(), tab_control);
  EXPECT_EQ(page.tab_page_index(), 2);
  EXPECT_TRUE(page.tab_pages().empty());
}

TEST_F(tab_page_test, pages_are_served_in_the_order_added_and_twice_when_added_twice) {
  test_page first("first", &log_, tab_control, 0);
  test_page second("second", &log_, tab_control, 1);
  test_page unplaced("unplaced", &log_, tab_control, Archi_dialog::none);
  owner_.add_tab_page(&second);
  owner_.add_tab_page(&first);
  owner_.add_tab_page(&second);
  owner_.add_tab_page(&unplaced);
  ASSERT_TRUE(owner_.open_modeless(true));
  EXPECT_EQ(log_, (strings{"owner.on_init(0)", "second.on_init(0)", "first.on_init(0)",
                           "second.on_init(0)", "unplaced.on_init(0)", "owner.create_items(0)",
                           "second.create_items(0)", "first.create_items(0)",
                           "second.create_items(0)", "unplaced.create_items(0)"}));
  // The page at index 65535 never got an id, and was never asked for one.
  EXPECT_EQ(unplaced.get_dialog_id(), Archi_dialog::none);
  EXPECT_EQ(calls_of("DGTabControlGetTabPageId").size(), 3u);
  EXPECT_NE(first.get_dialog_id(), second.get_dialog_id());

  // Each page hears the messages of its own id only.
  log_.clear();
  dg::send(second.get_dialog_id(), 6, 2, 9);
  dg::send(first.get_dialog_id(), 4, 3, 0);
  dg::send(owner_.get_dialog_id(), 7, 5, 0);
  EXPECT_EQ(log_,
            (strings{"second.on_message_6(2,9)", "first.on_click(3,0)", "owner.on_message_7(5)"}));

  log_.clear();
  owner_.close_modeless();
  EXPECT_EQ(log_, (strings{"second.on_close(0)", "first.on_close(0)", "second.on_close(0)",
                           "unplaced.on_close(0)", "owner.on_close(0)"}));
}

TEST_F(tab_page_test, page_measures_come_from_the_host_rectangle) {
  test_page page("page", nullptr, tab_control, 0);
  owner_.add_tab_page(&page);
  ASSERT_TRUE(owner_.open_modeless(true));
  // Without a rectangle of its own the page fills its tab control item.
  EXPECT_EQ(page.page_width(), 380);
  EXPECT_EQ(page.page_height(), 250);
  dg::set_tab_page_rect(page.get_dialog_id(), 10, 20, 110, 220);
  EXPECT_EQ(page.page_height(), 200);
  EXPECT_EQ(page.page_width(), 100);
  EXPECT_EQ(calls_of("DGGetTabPageRect"),
            strings(4, "DGGetTabPageRect " + std::to_string(page.get_dialog_id())));
  owner_.close_modeless();
}

TEST_F(tab_page_test, destroying_a_page_closes_no_host_dialog) {
  // Never given an id: it measures nothing and closes nothing.
  auto lone = std::make_unique<test_page>("lone", nullptr, tab_control, 0);
  EXPECT_EQ(lone->page_height(), 0);
  EXPECT_EQ(lone->page_width(), 0);
  lone.reset();
  EXPECT_EQ(closes(), 0u);

  // Its owner has closed; the page keeps its id, which may name another dialog by now.
  auto page = std::make_unique<test_page>("page", nullptr, tab_control, 0);
  owner_.add_tab_page(page.get());
  ASSERT_TRUE(owner_.open_modeless(true));
  const int16_t page_id = page->get_dialog_id();
  owner_.close_modeless();
  EXPECT_EQ(page->get_dialog_id(), page_id);
  log_dialog other("other", nullptr);
  ASSERT_TRUE(other.open_modeless(true));
  const std::size_t before = closes();
  page.reset();
  EXPECT_EQ(closes(), before);
  EXPECT_TRUE(other.is_dialog_open());
  other.close_modeless();
}

}  // namespace
