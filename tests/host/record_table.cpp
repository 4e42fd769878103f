/*
 * Turns the macro list in layouts.def into rows of records and fields, then joins each row by name
 * to the entries of host_sizes() and host_definitions(). The list is expanded inside make_records,
 * where every macro becomes a call on a builder, and the join runs once all rows exist. records()
 * builds the table on first use and keeps it, so references from record() and field() stay valid.
 * A failed lookup reports a test failure and hands back an empty row.
 */
#include "record_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace record_table {
namespace {

// A spelling with no match here becomes bytes, whose width_of is 0, so a new kind name needs a
// line of its own.
constexpr kind kind_from(std::string_view k) {
  if (k == "i8") return kind::i8;
  if (k == "u8") return kind::u8;
  if (k == "i16") return kind::i16;
  if (k == "u16") return kind::u16;
  if (k == "i32") return kind::i32;
  if (k == "u32") return kind::u32;
  if (k == "f32") return kind::f32;
  if (k == "f64") return kind::f64;
  if (k == "ptr" || k == "block" || k == "handle") return kind::pointer;
  return kind::bytes;  // guid: 16 bytes the description gives no type to
}

constexpr std::size_t width_of(kind k) {
  switch (k) {
    case kind::i8:
    case kind::u8:
      return 1;
    case kind::i16:
    case kind::u16:
      return 2;
    case kind::i32:
    case kind::u32:
    case kind::f32:
      return 4;
    case kind::f64:
    case kind::pointer:  // a 64-bit host
      return 8;
    case kind::bytes:
      return 0;
  }
  return 0;
}

class builder {
 public:
  void record(const char* name, std::size_t size, source from) {
    rows_.push_back({name, size, from, {}, {}});
  }
  void field(const char* record, const char* name, const char* k, std::size_t offset,
             std::size_t width, source from) {
    const kind type = kind_from(k);
    // Width 0 asks for the kind's own: "u16" gives 2, "ptr" gives 8. "guid" is tested by spelling
    // because kind_from has already folded it into bytes.
    if (!width) width = std::string_view(k) == "guid" ? 16 : width_of(type);
    row(record).fields.push_back({name, {offset, width, type}, from, {}, {}});
  }
  void bytes(const char* record, const char* name, std::size_t offset, std::size_t width,
             source from) {
    row(record).fields.push_back({name, {offset, width, kind::bytes}, from, {}, {}});
  }
  void also(const char* record, const char* name, const char* k) {
    // Reaches only fields already in the row, so an also line has to follow the line of its field.
    for (auto& f : row(record).fields)
      if (f.name == name) f.also.push_back(kind_from(k));
  }
  std::vector<record_row> take() { return std::move(rows_); }

 private:
  // Appends a row of size 0 when the name is new. record() appends without looking, so a size line
  // must precede the record's fields, or the name gets two rows. The reference holds only until
  // rows_ grows.
  record_row& row(const char* name) {
    for (auto& r : rows_)
      if (r.name == name) return r;
    rows_.push_back({name, 0, source::described, {}, {}});
    return rows_.back();
  }
  std::vector<record_row> rows_;
};

std::vector<record_row> make_records() {
  builder b;
  const source described = source::described, choice = source::choice, open = source::open_width;
// The # operator makes each name a string, which the join below compares as text.
#define HOST_RECORD(r, n) b.record(#r, n, described);
#define HOST_RECORD_CHOICE(r, n) b.record(#r, n, choice);
#define HOST_FIELD(r, f, k, off) b.field(#r, #f, #k, off, 0, described);
#define HOST_FIELD_CHOICE(r, f, k, off) b.field(#r, #f, #k, off, 0, choice);
#define HOST_BYTES(r, f, off, w) b.bytes(#r, #f, off, w, described);
#define HOST_BYTES_CHOICE(r, f, off, w) b.bytes(#r, #f, off, w, choice);
#define HOST_BYTES_OPEN(r, f, off, w) b.bytes(#r, #f, off, w, open);
#define HOST_FIELD_ALSO(r, f, k) b.also(#r, #f, #k);
#include "hostsim/records/layouts.def"
#undef HOST_RECORD
#undef HOST_RECORD_CHOICE
#undef HOST_FIELD
#undef HOST_FIELD_CHOICE
#undef HOST_BYTES
#undef HOST_BYTES_CHOICE
#undef HOST_BYTES_OPEN
#undef HOST_FIELD_ALSO
  std::vector<record_row> rows = b.take();
  for (auto& r : rows) {
    // The rows keep addresses of elements, so the vectors behind host_sizes() and
    // host_definitions() must not change once the table is built.
    for (const auto& s : host_sizes())
      if (s.record == r.name) r.defined_sizes.push_back(&s);
    for (auto& f : r.fields)
      for (const auto& d : host_definitions())
        if (d.record == r.name && d.field == f.name) f.defined.push_back(&d);
  }
  return rows;
}

}  // namespace

const char* kind_name(kind k) {
  switch (k) {
    case kind::i8:
      return "i8";
    case kind::u8:
      return "u8";
    case kind::i16:
      return "i16";
    case kind::u16:
      return "u16";
    case kind::i32:
      return "i32";
    case kind::u32:
      return "u32";
    case kind::f32:
      return "f32";
    case kind::f64:
      return "f64";
    case kind::pointer:
      return "pointer";
    case kind::bytes:
      return "bytes";
  }
  return "?";
}

const std::vector<record_row>& records() {
  static const std::vector<record_row> table = make_records();
  return table;
}

const record_row& record(std::string_view name) {
  for (const auto& r : records())
    if (r.name == name) return r;
  ADD_FAILURE() << "the table has no record " << name;
  // ADD_FAILURE does not stop the test, so the caller goes on with this row; being static, it
  // outlives the call.
  static const record_row none{};
  return none;
}

const field_row& field(std::string_view record, std::string_view name) {
  for (const auto& r : records())
    if (r.name == record)
      for (const auto& f : r.fields)
        if (f.name == name) return f;
  ADD_FAILURE() << "the table has no field \"" << name << "\" of " << record;
  static const field_row none{};
  return none;
}

}  // namespace record_table
