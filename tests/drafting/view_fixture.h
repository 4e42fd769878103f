// The view elements' fixture: the drafting fixture with markers created through their classes
// (so the host gives each its view database), windows opened as the user would, and what the
// tests read back of the databases the operations made current.
#pragma once
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "drafting/drafting_fixture.h"
#include "framework/drafting/cut_plane.h"
#include "host/view_records.h"

namespace drafting_test {

class view_fixture : public drafting_fixture {
 protected:
  // A marker of the type with this cut line, created in the floor plan; its record as stored.
  host::element_record make_marker(uint32_t type, const std::vector<Archi_point>& points,
                                   unsigned char direction = 1) {
    std::unique_ptr<Archi_cut_plane> m(
        type == host::cut_plane::elevation_type ? new Archi_elevation() : new Archi_cut_plane());
    m->set_path(Archi_path(points, false));
    m->record().set<host::cut_plane::direction>(direction);
    EXPECT_TRUE(m->create(&plan()));
    return store().find(m->get_guid())->record.full();
  }
  // A new wrapper of the stored element the record names.
  std::unique_ptr<Archi_element> wrap(const host::element_record& stored) {
    return plan().get_element(stored.get<host::element_header::guid>(),
                              stored.get<host::element_header::type>());
  }
  hostsim::database_id view_of(const host::element_record& marker, std::size_t at) {
    hostsim::database_id id;
    std::memcpy(id.data(), marker.data() + at, id.size());
    return id;
  }
  // Opens the window of the marker's view.
  void open_view(const host::element_record& marker) {
    const uint32_t type = marker.get<host::element_header::type>();
    const bool cut = type == host::cut_plane::type || type == host::cut_plane::elevation_type;
    const uint32_t kind = type == host::cut_plane::type             ? 2
                          : type == host::cut_plane::elevation_type ? 10
                          : type == host::view_marker::detail_type  ? 3
                                                                    : 12;
    ASSERT_TRUE(dbs().open_window(kind, view_of(marker, cut ? host::cut_plane::view::offset
                                                            : host::view_marker::view::offset)));
    dbs().made_current.clear();
  }
  hostsim::databases& dbs() { return store().dbs(); }
};

// The points of a path, for comparing.
inline std::vector<Archi_point> points_of(const Archi_path& p) {
  std::vector<Archi_point> out;
  for (int32_t i = 0; i < p.point_count(); ++i) out.push_back(p.point(i));
  return out;
}

}  // namespace drafting_test
