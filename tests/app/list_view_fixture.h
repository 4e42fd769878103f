// A modeless dialog with a list view, a pop-up, a push menu and a tree view, opened in a fresh
// simulated host with the add-on loaded and this program's forwarders on its table.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/application.h"
#include "framework/app/dialog.h"
#include "framework/app/image.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/dialogs/lists.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace list_view_kit {

class list_dialog : public Archi_frame::Archi_dialog {
 public:
  std::string name() const override { return "List Dialog"; }
};

// A picture that counts its living instances.
class counted_image : public Archi_frame::Archi_image {
 public:
  using Archi_image::Archi_image;
  counted_image() { ++alive; }
  explicit counted_image(int32_t id) : Archi_image(id) { ++alive; }
  counted_image(std::string name, std::string folder) : Archi_image(name, folder) { ++alive; }
  ~counted_image() override { --alive; }
  static inline int alive = 0;
};

}  // namespace list_view_kit

class list_view_fixture : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    list_view_kit::counted_image::alive = 0;
    ASSERT_TRUE(dialog_.open_modeless(false));
    list_ = dialog_.append_item(hostsim::dg::list_view_type, 0, 0, 0, 0, 100, 100);
    popup_ = dialog_.append_item(hostsim::dg::popup_type, 0, 0, 0, 100, 100, 20);
    menu_ = dialog_.append_item(hostsim::dg::push_menu_type, 0, 0, 0, 120, 100, 20);
    tree_ = dialog_.append_item(hostsim::dg::tree_view_type, 0, 0, 0, 140, 100, 100);
  }
  void TearDown() override {
    dialog_.close_modeless();
    Archi_frame::the_application().close_project();
    hostsim_fixture::TearDown();
  }

  int16_t id() const { return dialog_.get_dialog_id(); }
  hostsim::dg::item_state& item(int16_t i) { return *hostsim::dg::test_item(id(), i); }
  std::vector<std::string> list_texts() {
    std::vector<std::string> out;
    for (const auto& r : item(list_).list_view.rows) out.push_back(r.text);
    return out;
  }
  std::vector<std::string> popup_texts() {
    std::vector<std::string> out;
    for (const auto& e : item(popup_).popup.entries) out.push_back(e.text);
    return out;
  }
  // The tree as lines of its texts, two blanks of indent per level.
  std::vector<std::string> tree_lines() {
    const auto& t = item(tree_).tree;
    std::vector<std::string> out;
    for (int32_t id : t.in_order()) {
      int depth = 0;
      for (int32_t p = t.item(id)->parent; p > 0; p = t.item(p)->parent) ++depth;
      out.push_back(std::string(std::size_t(2 * depth), ' ') + t.item(id)->text);
    }
    return out;
  }
  // The manager's calls since the mark that start with the prefix.
  std::vector<std::string> calls_of(const std::string& prefix) {
    std::vector<std::string> out;
    const auto& all = hostsim::dg::calls();
    for (std::size_t i = mark_; i < all.size(); ++i)
      if (all[i].rfind(prefix, 0) == 0) out.push_back(all[i]);
    return out;
  }
  void mark() { mark_ = hostsim::dg::calls().size(); }
  void add_rows(const std::vector<std::string>& texts) {
    for (const auto& t : texts) dialog_.list_insert(list_, t, nullptr, -1);
  }
  void add_entries(const std::vector<std::string>& texts) {
    for (const auto& t : texts) dialog_.popup_insert(popup_, t, -1, 0);
  }

  list_view_kit::list_dialog dialog_;
  int16_t list_ = 0, popup_ = 0, menu_ = 0, tree_ = 0;
  std::size_t mark_ = 0;
};
