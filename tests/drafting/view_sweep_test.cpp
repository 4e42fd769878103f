// A fault sweep over the view elements: the section line of a section window, a section
// element's position, a drawing-link query and a worksheet created with its marker object. Every
// host call, then every host-memory allocation, fails in turn: the answers are false or null,
// the database current before each operation is current after it, and nothing is left live.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

#include "construction/wall_fixture.h"
#include "framework/app/application.h"
#include "framework/drafting/cut_plane.h"
#include "framework/drafting/placed_drawing.h"
#include "framework/drafting/section_element.h"
#include "framework/drafting/worksheet_detail.h"
#include "framework/elements/plan.h"
#include "framework/library/object.h"
#include "hostsim/elements/walls.h"
#include "kit/fault_sweep.h"
#include "kit/outline_memo.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace cp = host::cut_plane;
namespace se = host::section_element;
namespace pd = host::placed_drawing;
namespace em = host::element_memo;

constexpr uint64_t most_runs = 600;

// The host's elements, stored straight into it: a wall, a section across it with a section
// element of the wall in its view, a placed drawing with its link and an object.
struct seeded {
  hostsim::database view;
  host::guid section_element, drawing, object;
};

seeded seed(hostsim::Host& h) {
  hostsim::element_store& st = h.elements();
  host::element_record w = wall_test::wall_record({0, 0, 10, 0});
  w.set<eh::layer>(1);
  hostsim::stored_element& wall = st.add(w, {});
  hostsim::wall_stored(st, wall);

  host::element_record m;
  m.set<eh::type>(cp::type);
  m.set<cp::point_count>(2);
  m.set<cp::direction>(1);
  const double line[] = {5, -5, 5, 5};
  std::vector<unsigned char> coords(sizeof line);
  std::memcpy(coords.data(), line, sizeof line);
  hostsim::stored_element& marker =
      st.add(m, {{em::coords::offset, coords}, {em::cut_line::offset, coords}});
  hostsim::view_element_stored(st, marker);
  seeded out;
  out.view = {hostsim::database_kind::section, marker.record.get<cp::view>()};

  host::element_record s;
  s.set<eh::type>(se::type);
  s.set<se::parent_type>(host::wall::type);
  s.set<se::parent_guid>(wall.guid());
  hostsim::stored_element& section = st.add(s, {});
  section.database = out.view.id;
  out.section_element = section.guid();

  host::element_record d;
  d.set<eh::type>(pd::type);
  testkit::outline_arrays square;
  square.contour({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  hostsim::stored_element& drawing = st.add(d, testkit::to_parts(square));
  hostsim::view_element_stored(st, drawing);
  hostsim::drawing_link link;
  link.location = "X:\\Drawings\\Plan.pln";
  link.block = {1, 2, 3};
  link.value = 4;
  st.drawing_links.push_back({drawing.guid(), link});
  out.drawing = drawing.guid();

  host::element_record o;
  o.set<host::object::library_index>(placed_part_test::general_object);
  o.set<eh::layer>(1);
  hostsim::memo_parts parameters;
  hostsim::keep_parameter_list(hostsim::library::find(placed_part_test::general_object)->parameters,
                               parameters);
  o.set<eh::type>(host::object::type);
  out.object = st.add(o, std::move(parameters)).guid();

  st.dbs().open_window(out.view.kind, out.view.id);
  return out;
}

template <class T>
std::unique_ptr<T> wrapper(Archi_plan& plan, const host::guid& g, uint32_t type) {
  std::unique_ptr<Archi_element> e = plan.get_element(g, type);
  T* t = dynamic_cast<T*>(e.get());
  if (!t) return nullptr;
  e.release();
  return std::unique_ptr<T>(t);
}

void session(hostsim::Host& h) {
  const seeded s = seed(h);
  // After each operation the view's database is current again.
  // A refused switch back is the one way the view cannot be current again.
  auto refused_switch = [&] {
    for (const auto& c : h.calls())
      if (c.faulted && c.code == host::fourcc('CDAT')) return true;
    return false;
  };
  auto check = [&](const char* what) {
    if (h.elements().dbs().current != s.view && !refused_switch())
      h.report_problem(std::string(what) + " left another database current");
  };
  if (!placed_part_test::project_made(true)) return;
  if (host_undo_open(u"Sweep") == host::no_error) {
    Archi_plan& plan = the_application().get_project().get_plan(0);
    plan.get_section_line();
    check("the section line");
    if (auto e = wrapper<Archi_section_element>(plan, s.section_element, se::type)) {
      Archi_point at;
      e->get_position(at);
      check("the section element's position");
      e->get_parent();
      check("the section element's parent");
    }
    if (auto d = wrapper<Archi_placed_drawing>(plan, s.drawing, pd::type)) {
      d->get_source_path();
      d->get_link_value();
    }
    auto object = wrapper<Archi_object>(plan, s.object, host::object::type);
    std::unique_ptr<Archi_worksheet> ws(new (std::nothrow) Archi_worksheet());
    if (object && ws) {
      Archi_polygon boundary;
      for (const Archi_point& v :
           {Archi_point(0, 0, 0), Archi_point(2, 0, 0), Archi_point(2, 2, 0)})
        boundary.add_vertex(v);
      ws->set_polygon(boundary);
      ws->create_with_marker(&plan, *object);
      check("the worksheet's creation");
    }
    host_undo_close();
  }
  the_application().close_project();
}

TEST(section_line_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 40u);
}

TEST(section_line_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 10u);
}

}  // namespace
