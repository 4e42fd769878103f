// What the dialog framework hands on to the host and to its handlers: the close message reaches
// the owner and its pages while each still has its own dialog id, and showing a modeless dialog
// names its resource.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

using namespace Archi_frame;
namespace dg = hostsim::dg;

namespace {

using bounded_answers_passed_on = dialog_test;

constexpr int16_t owner_resource = 300;
constexpr int16_t tab_control = 1;

// Notes its dialog id when the close message reaches it.
template <class Base>
class id_at_close : public Base {
 public:
  using Base::Base;
  void on_close(int16_t item) override {
    closed_with = this->get_dialog_id();
    Base::on_close(item);
  }
  int16_t closed_with = -100;
};

TEST_F(bounded_answers_passed_on, on_close_sees_the_owner_s_and_each_page_s_own_id) {
  dg::define_resource(owner_resource, {"Owner", 400, 300, {{20, 0, 0, 10, 10, 380, 250, ""}}});
  id_at_close<log_dialog> owner("owner", nullptr, owner_resource);
  owner.answer = 0;
  auto* page = new id_at_close<test_page>("page", nullptr, tab_control, 0);
  owner.add_tab_page(page);
  int16_t owner_id = 0;
  dg::script_modal({dg::call([&](const dg::dialog_state& d) { owner_id = d.id; })}, "Owner");
  owner.run_modal();
  EXPECT_NE(owner_id, 0);
  EXPECT_EQ(owner.closed_with, owner_id);
  EXPECT_NE(page->closed_with, Archi_dialog::none);
  EXPECT_EQ(page->closed_with, page->get_dialog_id());
  EXPECT_EQ(owner.get_dialog_id(), 0) << "the owner forgets its id once closed";
  owner.delete_tab_pages();
}

TEST_F(bounded_answers_passed_on, showing_a_modeless_dialog_names_its_resource) {
  dg::define_resource(owner_resource, {"Palette", 200, 100, {}});
  log_dialog d("main", nullptr, owner_resource);
  ASSERT_TRUE(d.open_modeless(false));
  d.show_modeless();
  EXPECT_EQ(calls_of("DGShowModelessDialog"),
            std::vector<std::string>{"DGShowModelessDialog " + std::to_string(d.get_dialog_id()) +
                                     " " + std::to_string(owner_resource)});
  d.close_modeless();
}

}  // namespace
