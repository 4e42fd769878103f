// One host element database (in practice the floor plan): a cursor that walks its elements type
// by type, or walks a list of neigs (the host selection); lookups that hand out new element
// wrappers built by the element factory; creation, change and deletion of elements; switching
// databases and windows, scale, zoom, id lists and rebuild requests.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/elements/database.h"
#include "framework/elements/element.h"
#include "framework/elements/screen_elem.h"
#include "framework/elements/visitor.h"
#include "framework/geometry/path.h"
#include "framework/geometry/rect.h"
#include "host/env_records.h"
#include "host/records.h"

namespace Archi_frame {

class Archi_select;
class Archi_element_set;

using database_id = std::array<unsigned char, 8>;

class Archi_drawing : public Archi_database {
 public:
  // Fills the element factory on first use. With the flag the cursor starts before the first
  // element; without it, it stands on the first element of the database.
  Archi_drawing(Archi_project* project, uint32_t kind, bool flag);
  ~Archi_drawing() override;

  // ---- The cursor. Each step answers true when it stands on an element afterwards; a failed
  // step leaves the cursor where it was.
  bool first() override;
  bool last() override;
  bool next() override;
  bool previous() override;
  // Moves to the element of this index; type 0 means the filter type, else the cursor's type.
  // Later steps stay within the element's type.
  virtual bool go_to(int32_t index, uint32_t type);
  virtual bool go_to_element(host::element_record& record);
  virtual void set_position(uint32_t index);
  virtual bool step(uint32_t position, bool forward);
  // The filter object's answer for the record's wrapper (true without one).
  virtual bool accept(const host::element_record& record);
  virtual bool read_by_guid(host::element_record& record, const host::guid& guid, uint32_t type,
                            bool skip_filter, bool use_list);
  virtual bool read_by_index(host::element_record& record, uint32_t index, uint32_t type,
                             bool skip_filter, bool use_list);
  // The cursor type's element count (the list's size in list mode).
  virtual uint32_t get_count();
  // New wrappers, owned by the caller; null when unread or when the type has no element class.
  // Type 0 means the filter type, else the cursor's type.
  virtual std::unique_ptr<Archi_element> get_element(const host::guid& guid, uint32_t type);
  virtual std::unique_ptr<Archi_element> get_element_at(int32_t index, uint32_t type);
  virtual std::unique_ptr<Archi_element> get_current();
  virtual void take_element(std::unique_ptr<Archi_element>& owner, const host::guid& guid,
                            uint32_t type);
  virtual void take_element_at(std::unique_ptr<Archi_element>& owner, int32_t index, uint32_t type);
  virtual bool create_with_markers(host::element_record& record, host::element_memo_record* memo,
                                   const host::element_record* first_marker,
                                   host::element_memo_record* first_memo,
                                   const host::element_record* second_marker,
                                   host::element_memo_record* second_memo);
  // Creates the element (an element the record's index names is deleted first).
  virtual bool create_element(host::element_record& record, host::element_memo_record* memo);
  // Changes in place; the source defaults to the record, the mask to every byte.
  virtual bool change_element(host::element_record& record, const host::element_record* source,
                              host::element_memo_record* memo, const host::element_record* mask);
  virtual bool change_element_full(host::element_record& record, host::element_memo_record* memo);
  virtual bool refresh_record(host::element_record& record);
  // Takes the filter object over (may be null). With a filter type that has no element: false.
  virtual bool begin_enumeration(uint32_t filter_bits, uint32_t filter_type,
                                 std::unique_ptr<Screen_elem> filter, uint32_t variation);
  virtual uint32_t enable_count_cache();
  virtual void disable_count_cache();
  // ---- The neig list: the host selection, or a set.
  virtual bool use_selection();
  virtual void leave_list();
  // The set's elements become the host selection (list mode stays off: the next list operation
  // reads them back); false for a set of another drawing.
  virtual bool use_set(Archi_select* set);
  virtual void empty_list();
  virtual bool add_to_list(const Archi_element& element);
  virtual bool commit_list(const Archi_element& element);
  virtual uint32_t list_count();
  virtual bool for_each_element(element_visitor& visitor);
  virtual void clear_selection();
  virtual bool go_to_guid(const host::guid& guid, uint32_t type);
  virtual double get_scale();
  virtual bool set_scale(double scale);

  // ---- Elements, defaults and parameters
  static bool read_memo(const host::element_header_record& header, host::element_memo_record& memo,
                        uint32_t part_mask);
  bool delete_element(const host::element_header_record& header);
  bool delete_elements(const std::vector<host::element_header_record>& headers);
  bool set_defaults(host::element_record& record, host::element_memo_record* memo);
  // Opens the element's parameter editing, reads the parameters into the output, closes it.
  bool get_parameters(const host::element_header_record& header,
                      host::parameter_editing_record& out);

  // ---- Host element sets (element_set.cpp): those that hold the element (every set for none)
  // are appended in the host's order; the output's size, or 0 when the host fails.
  int32_t get_element_sets(std::vector<Archi_element_set>& out, const Archi_element* element);

  // ---- Teamwork: the set's elements in one list; false for an empty one.
  bool release_elements(const Archi_select& set);
  bool reserve_elements(const Archi_select& set, std::vector<host::guid>* conflicts);

  // ---- Databases and windows
  bool get_database_info(host::database_info_record& info);
  bool get_window_info(host::database_info_record& info);
  bool set_database(const host::database_info_record& info);
  bool set_database_by_id(uint32_t kind, const database_id& id);
  bool show_window(const host::database_info_record& info);
  bool show_window_by_id(uint32_t kind, const database_id& id);
  // Saves the current database and makes the floor plan current; marks the switch.
  bool switch_to_plan();
  // Saves the current database and brings the floor plan's window forward; marks the switch
  // only when the host did so.
  bool show_plan_window();
  // Makes the saved database current again when a switch is marked (the mark stays).
  bool restore_database();
  bool switched() const { return switched_; }
  // The cut line of the section (window kind 2) or elevation (10) in the current window: a new
  // path the caller owns, reversed when the marker's direction byte is 0. Null for another
  // window or when no marker shows it; the database current before is current again.
  std::unique_ptr<Archi_path> get_section_line();
  // The ids of one kind of database, appended to the list.
  bool list_ids_gd3d(std::vector<database_id>& ids);
  bool list_ids_gddi(std::vector<database_id>& ids);
  bool list_ids_gedi(std::vector<database_id>& ids);
  bool list_ids_gied(std::vector<database_id>& ids);
  bool list_ids_gsdi(std::vector<database_id>& ids);
  bool list_ids_gldi(std::vector<database_id>& ids);
  bool list_ids_gmdi(std::vector<database_id>& ids);
  bool list_ids_gwdi(std::vector<database_id>& ids);
  // The zoom box at z 0; a default box when the host refuses.
  Archi_rect get_zoom();
  bool set_zoom(const Archi_rect& box);
  bool reset_zoom();
  // Asks the host to rebuild the current database; answers the host's code.
  int32_t rebuild_database();
  // Asks the host to rebuild and regenerate the views.
  void regenerate();
  bool action_doom();
  // Writes the project's second line type back to the host unchanged; false when the drawing
  // has no project or any step fails.
  bool rewrite_second_line_type();
  void ignore_flag(bool) {}

  // ---- What the cursor holds
  uint32_t kind() const { return kind_; }
  bool list_mode() const { return list_mode_; }
  uint32_t position() const { return position_; }
  uint32_t current_type() const { return current_type_; }
  uint32_t filter_type() const { return filter_type_; }
  const host::element_record& current_record() const { return current_; }
  const std::vector<host::neig_record>& neig_list() const { return neigs_; }

 protected:
  // The type a lookup means: the given one, else the filter type, else the cursor's.
  uint32_t lookup_type(uint32_t type) const;
  // A wrapper of the record through the factory, with the list neig of the cursor's position
  // when it names the same element.
  std::unique_ptr<Archi_element> wrap(const host::element_record& record);
  bool list_ids(host::fourcc code, std::vector<database_id>& ids);
  // The 'CDAT' / 'CHWD' of a zeroed record holding a kind and id.
  static host::database_info_record database_record(uint32_t kind, const database_id& id);
  void append_neig(const host::neig_record& neig) { neigs_.push_back(neig); }
  void set_list_mode(bool on) { list_mode_ = on; }

 private:
  uint32_t kind_;
  host::element_record current_;
  host::database_info_record saved_;
  bool switched_ = false;
  uint32_t position_ = 0;
  uint32_t count_cache_ = 0;
  uint32_t current_type_ = 0;
  uint32_t cached_type_ = 0;
  uint32_t filter_type_ = 0;
  uint32_t filter_bits_ = 0;
  uint32_t variation_ = 0;
  std::unique_ptr<Screen_elem> filter_;
  bool list_mode_ = false;
  std::vector<host::neig_record> neigs_;
};

// The element types in walking order: 1 .. 42, then 0 (the end).
uint32_t next_element_type(uint32_t type);
uint32_t previous_element_type(uint32_t type);

}  // namespace Archi_frame
