// An open modeless dialog holding one item of each control kind, and the dialog manager's calls
// since a mark. A fresh manager gives the dialog id 1, so expected calls are written out.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"

class control_test : public dialog_test {
 protected:
  static constexpr int16_t resource = 410;
  static constexpr int16_t text_item = 1;
  static constexpr int16_t list_item = 2;  // 300 pixels wide
  static constexpr int16_t tree_item = 3;
  static constexpr int16_t popup_item = 4;
  static constexpr int16_t tab_item = 5;

  void SetUp() override {
    dialog_test::SetUp();
    namespace dg = hostsim::dg;
    dg::define_resource(resource, {"Controls",
                                   400,
                                   300,
                                   {{13, 0, 0, 10, 10, 100, 20, "Label"},
                                    {dg::list_box_type, 2, 0, 10, 40, 300, 100, ""},
                                    {dg::tree_view_type, 0, 0, 10, 150, 200, 100, ""},
                                    {dg::popup_type, 0, 0, 220, 150, 100, 20, ""},
                                    {20, 0, 0, 5, 260, 390, 30, ""}}});
    ASSERT_TRUE(dialog_.open_modeless(true));
    ASSERT_EQ(dialog_.get_dialog_id(), 1);
    mark();
  }
  void TearDown() override {
    dialog_.close_modeless();
    dialog_test::TearDown();
  }

  void mark() { mark_ = hostsim::dg::calls().size(); }
  // The calls since the mark, then a new mark.
  std::vector<std::string> calls_since_mark() {
    const auto& all = hostsim::dg::calls();
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end());
    mark();
    return out;
  }
  const hostsim::dg::item_state& item(int16_t id) const {
    return *hostsim::dg::find(dialog_.get_dialog_id())->item(id);
  }

  log_dialog dialog_{"controls", nullptr, resource};

 private:
  std::size_t mark_ = 0;
};
