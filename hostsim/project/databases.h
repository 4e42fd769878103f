// The simulated host's databases and windows: the floor plan and a few section and elevation
// databases, the current database and the window in front, the drawing scale, the zoom box, the
// rebuild requests and the id lists the database codes hand out.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/codes.h"

namespace hostsim {

using database_id = std::array<unsigned char, 8>;

// A database id with the host's two parts: the i16 at byte 2 and the u32 at byte 4.
database_id make_database_id(int16_t part_a, uint32_t part_b);

struct database {
  uint32_t kind = 1;  // 1 the floor plan, 2 a section, 3 a detail, 10 an elevation, 12 a worksheet
  database_id id{};
  bool operator==(const database&) const = default;
};

namespace database_kind {
constexpr uint32_t floor_plan = 1;
constexpr uint32_t section = 2;
constexpr uint32_t elevation = 10;
constexpr uint32_t detail = 3;
constexpr uint32_t worksheet = 12;
}  // namespace database_kind

struct zoom {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool operator==(const zoom&) const = default;
};

class databases {
 public:
  databases();

  const std::vector<database>& all() const { return all_; }
  void add(const database& d) { all_.push_back(d); }
  // The database of that kind and id; kind 1 is the floor plan whatever the id. Null when none.
  const database* find(uint32_t kind, const database_id& id) const;
  const database& floor_plan() const { return all_.front(); }
  // Brings the window of that database forward and makes it current, as the user would; false,
  // with nothing changed, when there is none.
  bool open_window(uint32_t kind, const database_id& id) {
    const database* d = find(kind, id);
    if (!d) return false;
    current = window = *d;
    return true;
  }

  database current;  // 'GDAT', 'CDAT'
  database window;   // 'GWIN', 'CHWD': the window in front; bringing one forward makes its
                     // database current
  double scale = 100.0;
  zoom box{0, 0, 20, 20};
  zoom home_box{0, 0, 20, 20};  // what 'SZOM' without a box goes back to
  // 'RBDB', 'RBLD', 'DOOM' and the scale and zoom changes, in order ("RBLD 1", "CDRS 50" ...).
  std::vector<std::string> requests;
  // The databases 'CDAT' made current, in order: a command's switches and their way back.
  std::vector<database> made_current;
  // The id lists of 'GD3D', 'GDDI', 'GEDI', 'GIED', 'GSDI', 'GLDI', 'GMDI' and 'GWDI'.
  std::map<host::fourcc, std::vector<database_id>> id_lists;

 private:
  std::vector<database> all_;
};

}  // namespace hostsim
