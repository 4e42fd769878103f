// The four-character codes over the element store: the databases and windows, the scale, zoom
// and rebuild requests, the id lists; the point of a neig, the element type of a neig type; the
// parameter-editing session.
#include <cstring>
#include <string>

#include "host/drafting_records.h"
#include "host/shape_records.h"
#include "host/env_records.h"
#include "host/object_settings_records.h"
#include "host/lib/memory.h"
#include "hostsim/elements/drafting_shapes.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/library/parameter_exchange.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace di = hostsim::layout::database_info;
namespace pe = hostsim::layout::parameter_editing;

// Takes the top byte first, so the string reads in the same order as the code's characters; the id
// lists pass it to short_by as the operation's name.
std::string code_name(host::fourcc c) {
  return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

// Fills only the type and id fields; whatever else the caller's record holds stays as it was.
void write_database(void* rec, const database& d) {
  host::write<di::type>(rec, int32_t(d.kind));
  host::write<di::id>(rec, d.id);
}

// Element type -> neig type; every other element type has none.
constexpr uint32_t neig_types[][2] = {
    {1, 1},   {2, 5},   {4, 9},   {5, 11},  {6, 13},  {7, 14},  {8, 15},  {9, 17},  {10, 20},
    {11, 26}, {12, 27}, {13, 28}, {14, 30}, {15, 31}, {16, 32}, {17, 35}, {18, 38}, {19, 40},
    {20, 42}, {21, 44}, {22, 46}, {23, 48}, {24, 49}, {25, 51}, {26, 52}, {29, 53},
};

}  // namespace

// Answers for neig types that name a whole element, plus the line point. Neig type 5 gives element
// type 2, but 3, a part of a wall, gives 0 although neig_names_type accepts it for type 1.
uint32_t element_type_of_neig(uint32_t neig_type) {
  if (neig_type == host::neig::line_point) return host::line::type;
  for (const auto& [element, neig] : neig_types)
    if (neig == neig_type) return element;
  return 0;
}

// The part table is asked first and a match in either table settles the answer: (3, 1) is true,
// (3, 8) is false, and (5, 2) is found only in the second table. A neig type in neither table
// names nothing.
bool neig_names_type(uint32_t neig_type, uint32_t type) {
  // The neig types of an element's parts: a wall's 2 to 4, 68 and 69, a slab's 16, a roof's 18
  // and 19, a line's points.
  constexpr uint32_t parts[][2] = {{2, 1},  {3, 1},  {4, 1},
                                   {68, 1}, {69, 1}, {16, 8},
                                   {18, 9}, {19, 9}, {host::neig::line_point, 19}};
  // Neither table has a row for 0, so without this line an untyped neig would be turned down for
  // every element type.
  if (neig_type == 0) return true;
  for (const auto& [neig, element] : parts)
    if (neig == neig_type) return element == type;
  for (const auto& [element, neig] : neig_types)
    if (neig == neig_type) return element == type;
  return false;
}

// Reads the same table the other way round: element type 4 gives 9, while types 3, 27 and 28 have
// no row and give 0.
uint32_t neig_type_of_element(uint32_t type) {
  for (const auto& [element, neig] : neig_types)
    if (element == type) return neig;
  return 0;
}

// The handlers keep references to the host's element store and its databases, so both must stay in
// place for as long as a handler can be called. Each handler reports its outcome as the return
// code and passes results through the caller's pointers.
void install_element_families(Host& h) {
  element_store& st = h.elements();
  databases& db = st.dbs();

  // Databases and windows.
  h.set_family_handler("database_call", 'GDAT', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    write_database(p1, db.current);
    return host::no_error;
  });
  // The front window is kept apart from the current database: 'CDAT' moves only the latter, so
  // 'GDAT' and 'GWIN' can answer differently until 'CHWD' brings them together.
  h.set_family_handler("database_call", 'GWIN', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    write_database(p1, db.window);
    return host::no_error;
  });
  h.set_family_handler("database_call", 'CDAT', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    const database* d = db.find(uint32_t(host::read<di::type>(p1)), host::read<di::id>(p1));
    // An unknown type and id pair is refused before anything changes, so the current database is
    // still the previous one.
    if (!d) return host::err_bad_parameter;
    db.current = *d;
    // Each successful call is logged, even one that names the database already current.
    db.made_current.push_back(*d);
    return host::no_error;
  });
  h.set_family_handler("action_call", 'CHWD', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    const database* d = db.find(uint32_t(host::read<di::type>(p1)), host::read<di::id>(p1));
    if (!d) return host::err_bad_parameter;
    // Switching the window takes the current database along, but unlike 'CDAT' it adds nothing to
    // made_current.
    db.current = db.window = *d;
    return host::no_error;
  });

  // Scale, zoom and rebuilds.
  h.set_family_handler("database_call", 'GSCL', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    std::memcpy(p1, &db.scale, sizeof db.scale);
    return host::no_error;
  });
  h.set_family_handler("database_call", 'CDRS', [&db](void* p1, void*, void*) {
    double scale = 0;
    if (p1) std::memcpy(&scale, p1, sizeof scale);
    // A null pointer leaves scale at 0, so this one test refuses null, zero and negative scales.
    // Written as a negated comparison it also refuses NaN, which scale <= 0 would let through.
    if (!(scale > 0)) return host::err_bad_parameter;
    db.scale = scale;
    // std::to_string prints a double with six decimals, so a scale of 100 is logged as "CDRS
    // 100.000000".
    db.requests.push_back("CDRS " + std::to_string(scale));
    return host::no_error;
  });
  h.set_family_handler("database_call", 'GZOM', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    namespace zb = hostsim::layout::zoom_box;
    host::write<zb::min_x>(p1, db.box.min_x);
    host::write<zb::min_y>(p1, db.box.min_y);
    host::write<zb::max_x>(p1, db.box.max_x);
    host::write<zb::max_y>(p1, db.box.max_y);
    return host::no_error;
  });
  h.set_family_handler("database_call", 'SZOM', [&db](void* p1, void*, void*) {
    namespace zb = hostsim::layout::zoom_box;
    // A null box is a valid request here, unlike in 'GZOM': it returns to the home box and is
    // logged under its own text.
    db.box = p1 ? zoom{host::read<zb::min_x>(p1), host::read<zb::min_y>(p1),
                       host::read<zb::max_x>(p1), host::read<zb::max_y>(p1)}
                : db.home_box;
    db.requests.push_back(p1 ? "SZOM" : "SZOM home");
    return host::no_error;
  });
  h.set_family_handler("database_call", 'RBDB', [&db](void*, void*, void*) {
    db.requests.push_back("RBDB");
    return host::no_error;
  });
  h.set_family_handler("action_call", 'RBLD', [&db](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    // The byte is promoted to an integer and logged as a number, so a byte of 1 gives "RBLD 1".
    db.requests.push_back("RBLD " + std::to_string(*static_cast<unsigned char*>(p1)));
    return host::no_error;
  });
  h.set_family_handler("action_call", 'DOOM', [&db](void*, void*, void*) {
    db.requests.push_back("DOOM");
    return host::no_error;
  });

  // The id lists: a plain block of 8-byte ids in the add-on's name.
  for (const auto& [code, ids] : db.id_lists) {
    // The code is copied because the handler outlives this loop. The handler looks its list up
    // again on each call, so ids changed after installation are seen, but a code added later has
    // no handler.
    const host::fourcc c = code;
    h.set_family_handler("database_call", c, [&db, &st, c](void* p1, void*, void*) {
      if (!p1) return host::err_bad_parameter;
      const auto& list = db.id_lists[c];
      // Asked only once the pointer check has passed, so a call refused for a null pointer never
      // reaches the short answer rules.
      const int32_t short_by = st.short_by(code_name(c));
      // Three ids with a short answer of 4 bytes give 3 * 8 - 4 = 20. The sum is done in 64 bits
      // and held at 0 or above, so a shortfall larger than the list cannot make the size negative.
      const auto size = int32_t(std::max<int64_t>(0, int64_t(list.size() * 8) - short_by));
      HostPtr block = BMAllocatePtr(size, 0, 0);
      if (!block) return host::err_memory_full;
      for (std::size_t i = 0; i < list.size(); ++i)
        std::memcpy(block + i * 8, list[i].data(), std::min<int64_t>(8, size - int64_t(i) * 8));
      // The block's address is stored last, so a failed allocation leaves the caller's pointer
      // untouched.
      std::memcpy(p1, &block, sizeof block);
      return host::no_error;
    });
  }

  // The coordinate of a line's point (1 the begin, 2 the end) or of an object's hotspot.
  h.set_family_handler("utility_call", 'NTOC', [&st](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    const host::neig_record neig(p1);
    if (neig.get<hostsim::layout::neig::type>() == host::object_hotspot::neig_type)
      return object_hotspots::coordinate(st, neig, p2);
    if (neig.get<hostsim::layout::neig::type>() == host::hatch::neig_type) {
      const stored_element* hatch = st.find(neig.get<hostsim::layout::neig::guid>());
      if (!hatch) return host::err_deleted;
      return hatch_vertex(*hatch, neig.get<hostsim::layout::neig::point>(), p2);
    }
    if (neig.get<hostsim::layout::neig::type>() != host::neig::line_point)
      return host::err_bad_parameter;
    stored_element* e = st.find(neig.get<hostsim::layout::neig::guid>());
    // A GUID with no live element is reported as deleted, which callers can tell apart from a neig
    // of the wrong kind.
    if (!e) return host::err_deleted;
    // The GUID may belong to another kind of element, whose record must not be read through the
    // line's fields.
    if (e->type() != host::line::type) return host::err_bad_parameter;
    const uint16_t point = neig.get<hostsim::layout::neig::point>();
    double xy[2];
    if (point == host::line::begin_point) {
      xy[0] = e->record.get<hostsim::layout::line::begin_x>();
      xy[1] = e->record.get<hostsim::layout::line::begin_y>();
    } else if (point == host::line::end_point) {
      xy[0] = e->record.get<hostsim::layout::line::end_x>();
      xy[1] = e->record.get<hostsim::layout::line::end_y>();
    } else {
      return host::err_bad_parameter;
    }
    // Reached only with both coordinates set, so a refused line point leaves the output as it was.
    std::memcpy(p2, xy, sizeof xy);
    return host::no_error;
  });

  // The element type of a neig type; only the first u32 of the output is written.
  h.set_family_handler("utility_call", 'NTOE', [](void* p1, void* p2, void*) {
    if (!p1 || !p2) return host::err_bad_parameter;
    uint32_t neig_type;
    std::memcpy(&neig_type, p1, sizeof neig_type);
    const uint32_t type = element_type_of_neig(neig_type);
    // Neig types of parts, such as a wall's 2 to 4, end here too, because element_type_of_neig
    // gives 0 for them.
    if (!type) return host::err_bad_parameter;
    std::memcpy(p2, &type, sizeof type);
    return host::no_error;
  });

  // One parameter-editing session at a time, of an element or of a library part's defaults.
  h.set_family_handler("utility_call", 'OPAR', [&st](void* p1, void*, void*) {
    // Two kinds of session exist, the store's editing GUID and the parameter exchange; either one
    // being open blocks a new one.
    if (!p1 || st.editing || parameter_exchange::is_open()) return host::err_bad_parameter;
    const int32_t part = host::read<pe::library_index>(p1);
    // A library index of 0 or -1 means an element, found by type and index; any other value, say
    // 5, opens that library part instead.
    if (part != 0 && part != -1) return parameter_exchange::open(part, host::read<pe::type>(p1));
    stored_element* e = st.find(host::read<pe::type>(p1), int32_t(host::read<pe::index>(p1)));
    if (!e) return host::err_deleted;
    // The GUID is kept rather than the pointer, so 'GPAR' notices when the element is removed
    // during the session. The session then still has to be ended with 'CPAR'.
    st.editing = e->guid();
    return host::no_error;
  });
  h.set_family_handler("utility_call", 'GPAR', [&st](void* p1, void*, void*) {
    // An open exchange is served first; since 'OPAR' never lets both kinds be open, the order here
    // and in 'CPAR' picks the one that is.
    if (parameter_exchange::is_open()) return parameter_exchange::read(p1, st.short_by("GPAR"));
    if (!p1 || !st.editing) return host::err_bad_parameter;
    stored_element* e = st.find(*st.editing);
    if (!e) return host::err_deleted;
    host::handle out = hand_out_parameter_list(parameters_of(*e), st.short_by("GPAR"));
    if (!out) return host::err_memory_full;
    host::write<pe::parameters>(p1, out);
    return host::no_error;
  });
  h.set_family_handler("utility_call", 'CPAR', [&st](void*, void*, void*) {
    if (parameter_exchange::is_open()) return parameter_exchange::close();
    if (!st.editing) return host::err_bad_parameter;
    // Clearing the GUID is what lets the next 'OPAR' through. Closing with no session open is an
    // error.
    st.editing.reset();
    return host::no_error;
  });
}

}  // namespace hostsim
