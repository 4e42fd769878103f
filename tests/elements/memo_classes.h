// Test-local element classes over the drafting memo mixins, as the drafting element classes
// will use them: a record copy of the class's size, the count fields where those classes keep
// them, and the memo protocol with the mixin's test, reader and writer.
#pragma once
#include <cstdint>
#include <cstring>

#include "framework/elements/dimension_base.h"
#include "framework/elements/drafting_memos.h"
#include "framework/elements/memo.h"
#include "elements/element_support.h"
#include "host/outline_records.h"

namespace memo_classes {

using namespace Archi_frame;

using element_support::memo_element;

// A section marker (type 25) or an elevation (33): the cut line's count is the u16 at 1288.
class cut_plane : public memo_element<Archi_cutplane_memo, 1496> {
 public:
  using count_field = host::field<uint16_t, 1288>;
  using memo_element::memo_element;
  bool reload() override {
    if (!memo_element::reload()) return false;
    clear_path();
    return true;
  }

 protected:
  memo_protocol protocol() override {
    return {
        *this, *this, [this] { return has_path(); },
        [this](host::element_memo_record& m) { return read_path(record_.get<count_field>(), m); },
        [this](host::element_memo_record& m) {
          uint16_t count = 0;
          const bool ok = write_path(count, m);
          record_.set<count_field>(count);
          return ok;
        }};
  }
};

// A text block (type 15).
class text_block : public memo_element<Archi_text_memo, 400> {
 public:
  using memo_element::memo_element;

 protected:
  memo_protocol protocol() override {
    return {*this, *this, [this] { return has_text(); },
            [this](host::element_memo_record& m) { return read_text(m); },
            [this](host::element_memo_record& m) { return write_text(m); }};
  }
};

// A polyline (type 20): its polygon counts at 184.
class polyline : public memo_element<Archi_polyline_memo, 240> {
 public:
  static constexpr std::size_t counts_at = 184;
  using memo_element::memo_element;
  host::polygon_counts_record counts() const {
    return host::polygon_counts_record(record_.data() + counts_at);
  }

 protected:
  memo_protocol protocol() override {
    return {*this, *this, [this] { return has_path(); },
            [this](host::element_memo_record& m) {
              host::polygon_counts_record c = counts();
              const bool ok = read_path(c, m);
              std::memcpy(record_.data() + counts_at, c.data(), c.size);
              return ok;
            },
            [this](host::element_memo_record& m) {
              host::polygon_counts_record c;
              const bool ok = write_path(c, m, false, false);
              std::memcpy(record_.data() + counts_at, c.data(), c.size);
              return ok;
            }};
  }
};

// A linear dimension (type 11): its point count is the u32 at 472.
class dimension : public memo_element<Archi_dimension_memo, 480, Archi_dimension_base> {
 public:
  using count_field = host::field<uint32_t, 472>;
  using memo_element::memo_element;

 protected:
  memo_protocol protocol() override {
    return {
        *this, *this, [this] { return has_points(); },
        [this](host::element_memo_record& m) { return read_points(m, record_.get<count_field>()); },
        [this](host::element_memo_record& m) {
          uint32_t count = 0;
          const bool ok = write_points(m, count);
          record_.set<count_field>(count);
          return ok;
        }};
  }
};

// A spline (type 23) and a group (type 28): no memo data of their own.
class spline : public memo_element<Archi_spline_memo, 184> {
 public:
  using memo_element::memo_element;

 protected:
  memo_protocol protocol() override {
    return {*this, *this, [this] { return has_spline(); },
            [this](host::element_memo_record& m) { return read_spline(m); },
            [this](host::element_memo_record& m) { return write_spline(m); }};
  }
};

class group : public memo_element<Archi_group_memo, 120> {
 public:
  using memo_element::memo_element;

 protected:
  memo_protocol protocol() override {
    return {*this, *this, [this] { return has_group(); },
            [this](host::element_memo_record& m) { return read_group(m); },
            [this](host::element_memo_record& m) { return write_group(m); }};
  }
};

}  // namespace memo_classes
