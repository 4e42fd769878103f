/*
 * Turns product records into the stored byte form and back. Writing goes down the tree by calls
 * between the record and list functions, with each list led by its count. Reading takes two passes
 * over the same bytes: the check proves counts, texts and depth, then the read flattens the tree
 * into paths for the sink. The check moves the read position, so the stream has to go back to the
 * start of the records in between.
 */
#include "framework/io/product_storage.h"

#include <algorithm>

#include "framework/io/memory_stream.h"
#include "framework/io/product_list.h"

namespace Archi_frame {

// Writes one record of a list in the stored form.
struct product_record_writer {
  Archi_memory_stream& stream;
  void operator()(const Archi_product_record& record) const {
    write_product_record(stream, record);
  }
};

void write_product_record(Archi_memory_stream& stream, const Archi_product_record& record) {
  stream.write_text(record.name())
      .write_long(record.type())
      .write_text(record.type_name())
      .write_text(record.list_name())
      .write_bool(record.limit_to_list())
      .write_bool(record.is_locked())
      .write_bool(record.is_null())
      .write_text(record.unit_of_measure())
      .write_text(record.minimum())
      .write_text(record.maximum());
  std::string text;
  double number = 0.0;
  const Archi_product_list* children = nullptr;
  // A Number must be picked out before the plain get_number test, which accepts it too: the reader
  // expects a 32-bit integer for a Number and a double for a Decimal. A type outside 0-6 fails
  // each test and gets no value, and walk reads none for it.
  if (record.get_text(text))
    stream.write_text(text);
  else if (record.type() == product_type::number && record.get_number(number))
    stream.write_long(truncated_integer(number));
  else if (record.get_number(number))
    stream.write_double(number);
  else if (record.get_vector(children))
    write_product_list(stream, children);
}

void write_product_list(Archi_memory_stream& stream, const Archi_product_list* list) {
  const uint32_t count = list ? list->size() : 0;
  stream.write_ulong(count);
  const product_record_writer writer{stream};
  for (uint32_t i = 0; i < count; ++i) writer(*list->at(i));
}

namespace {

uint32_t backslashes(const std::string& text) {
  return static_cast<uint32_t>(std::count(text.begin(), text.end(), '\\'));
}

// One walk for both passes: the check counts names and builds no paths, the read builds the
// paths and hands the records on.
template <bool reading>
bool walk(Archi_memory_stream& stream, uint32_t count, uint32_t prefix_names,
          const std::string& prefix, stored_product_record& r, const stored_record_sink* add) {
  // The product is taken in 64 bits: 400000000 records need 5200000000 bytes, which would wrap to
  // 905032704 in 32 bits and might pass.
  if (uint64_t(count) * smallest_stored_record > stream.bytes_left()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    stream.read_text(r.name).read_long(r.type).read_text(r.type_name).read_text(r.list_name);
    stream.read_bool(r.limit).read_bool(r.locked).read_bool(r.null);
    stream.read_text(r.unit).read_text(r.minimum).read_text(r.maximum);
    if (stream.failed()) return false;
    const uint32_t names = prefix_names + backslashes(r.name) + 1;
    if (names > product_path_names_max) return false;
    // r is shared by the whole walk, so a count left by an earlier Vector would send the check
    // into children that are not there.
    r.child_count = 0;
    if (product_type::is_text(r.type))
      stream.read_text(r.value);
    else if (r.type == product_type::number)
      stream.read_long(r.integer);
    else if (r.type == product_type::decimal)
      stream.read_double(r.number);
    else if (r.type == product_type::vector)
      stream.read_ulong(r.child_count);
    if (stream.failed()) return false;
    if constexpr (reading) {
      // Built before the recursion, which overwrites r. A Vector itself is not handed on, so an
      // empty one leaves no trace in the sink.
      const std::string path = prefix + r.name;
      if (r.type == product_type::vector) {
        if (!walk<true>(stream, r.child_count, names, path + "\\", r, add)) return false;
      } else if (r.type >= product_type::string && r.type <= product_type::decimal) {
        (*add)(path, r);
      }
    } else if (r.child_count) {
      if (!walk<false>(stream, r.child_count, names, prefix, r, add)) return false;
    }
  }
  return true;
}

}  // namespace

bool check_product_records(Archi_memory_stream& stream, uint32_t count, const std::string& prefix) {
  stored_product_record scratch;
  return walk<false>(stream, count, backslashes(prefix), prefix, scratch, nullptr);
}

void read_product_records(Archi_memory_stream& stream, uint32_t count, const std::string& prefix,
                          const stored_record_sink& add) {
  stored_product_record scratch;
  // The result is dropped, so the same count and prefix must have passed the check first.
  walk<true>(stream, count, backslashes(prefix), prefix, scratch, &add);
}

}  // namespace Archi_frame
