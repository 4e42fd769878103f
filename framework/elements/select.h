// A set of elements of one drawing, each held through a pick: the covering tools collect the
// elements they work on in one, select or deselect them in the host in one call, and let the set
// delete the wrappers when it ends.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/elements/visitor.h"

namespace Archi_frame {

class Archi_drawing;
class Archi_element;

class Archi_pick {
 public:
  explicit Archi_pick(Archi_element* element) : element_(element) {}
  // The copy shares the element and never deletes it.
  Archi_pick(const Archi_pick& other)
      : element_(other.element_), marked_(other.marked_), copy_(true) {}
  Archi_pick& operator=(const Archi_pick&) = delete;
  virtual ~Archi_pick() = default;

  virtual Archi_element* get_element() const { return element_; }
  virtual void set_element(Archi_element* element) { element_ = element; }
  virtual bool select() { return send(true); }
  virtual bool deselect() { return send(false); }

  // Adds the element to the host selection (true) or removes it (false).
  bool send(bool add);
  void set_marked(bool marked) { marked_ = marked; }
  bool is_marked() const { return marked_; }
  bool is_copy() const { return copy_; }

 private:
  Archi_element* element_;
  bool marked_ = false;
  bool copy_ = false;
};

class Archi_select {
 public:
  Archi_select(Archi_drawing* drawing, int32_t capacity);
  Archi_select(const Archi_select&) = delete;
  Archi_select& operator=(const Archi_select&) = delete;
  // Clears the set; the host selection stays as it is.
  virtual ~Archi_select();

  // Deletes every pick and, while the set owns them, the elements of the non-copy picks; with
  // the flag the host selection is cleared first.
  virtual void clear(bool clear_host_selection);
  virtual bool add(Archi_element* element, bool select_now);
  // The set takes the pick over; a null pick is ignored.
  virtual void add_pick(Archi_pick* pick, bool select_now);
  // The first pick of an element with the same host type and index; false when none.
  virtual bool remove(const Archi_element* element, bool deselect_now);
  // Deletes the pick; its element goes back to the caller.
  virtual bool remove_at(int32_t index, bool deselect_now);
  virtual int32_t count() const { return int32_t(picks_.size()); }
  virtual bool select_all() { return send_neigs(true); }
  virtual bool deselect_all() { return send_neigs(false); }
  virtual void disown_elements() { owns_elements_ = false; }
  virtual void own_elements() { owns_elements_ = true; }
  virtual Archi_pick* pick_at(int32_t index) const { return picks_[std::size_t(index)]; }
  // The other set's elements, in order; they belong to this set from now on.
  virtual void add_all(Archi_select& other);

  // Every pick's element into the host selection (true) or out of it, in one call.
  bool send_neigs(bool add);
  // Deletes the picks' elements from the host in one call, then clears the set.
  void delete_elements();
  void mark_all(bool marked);
  void remove_marked();
  void keep_marked();
  // Clears the host selection when asked, then selects every pick.
  bool apply(bool clear_first);

  Archi_drawing* drawing() const { return drawing_; }
  bool owns_elements() const { return owns_elements_; }
  bool flag() const { return flag_; }

 private:
  // Deletes the picks of one mark (not their elements) and keeps the others.
  void drop_marked(bool marked);

  Archi_drawing* drawing_;  // not owned
  bool flag_ = false;
  bool owns_elements_ = true;
  std::vector<Archi_pick*> picks_;  // owned
};

// Hands each element of a walk to a set, which keeps it.
class select_visitor : public element_visitor {
 public:
  explicit select_visitor(Archi_select& set) : set_(set) {}
  bool visit(Archi_element* element, int32_t) override {
    set_.add(element, false);
    return true;
  }

 private:
  Archi_select& set_;
};

}  // namespace Archi_frame
