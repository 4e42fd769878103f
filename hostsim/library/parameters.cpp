/*
 * Converts parameter lists between three forms: the host's handle of fixed-size records, a list of
 * stored parameters, and two byte streams in a memo's parts. In the handle form an array record
 * names a second handle with its values; the other forms keep those bytes beside the record and
 * clear the handle field. Lists handed out own new value handles, so they must be released with
 * dispose_parameter_list, which frees the values before the list. The two streams run in step, one
 * values entry for each record, and must be written and read in the same order.
 */
#include "hostsim/library/parameters.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hostsim/core/memory.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace hp = hostsim::layout::parameter;

// The array field is read as a handle only after this test has passed, here for a typed record and
// below for raw bytes.
bool array_record(const host::parameter_record& r) {
  return r.get<hp::type_modifier>() == host::parameter::array_modifier;
}
bool array_record(const unsigned char* r) {
  return host::read<hp::type_modifier>(r) == host::parameter::array_modifier;
}

// A null handle or a negative size counts as 0, so the loops built on this run zero times and
// never look into a null list.
std::size_t handle_size(HostHandle h) {
  const int32_t size = h ? BMGetHandleSize(h) : 0;
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// A filled list cut to its first `bytes`. Where the cut takes a handle of its own (under the
// address sanitizer) and that cannot be had, the list goes, and with it the values its kept
// records name: nothing handed out for it is left behind.
HostHandle cut_parameter_list(HostHandle filled, int64_t bytes) {
  // The value handles are collected before the cut, because after a failed cut the list that named
  // them can no longer be read.
  std::vector<HostHandle> named;
  // Only records that lie wholly within the cut are looked at. Three records cut by one byte leave
  // two: the third would end one byte past the limit, and its values were never handed out.
  if (bytes < static_cast<int64_t>(handle_size(filled)))
    for (int64_t at = 0; at + static_cast<int64_t>(hp::size) <= bytes; at += hp::size) {
      const auto* r = reinterpret_cast<const unsigned char*>(*filled) + at;
      if (array_record(r))
        if (HostHandle values = host::read<hp::array>(r)) named.push_back(values);
    }
  HostHandle cut = memory::cut_short(filled, static_cast<int32_t>(bytes));
  if (!cut)
    for (HostHandle values : named) BMKillHandle(&values);
  return cut;
}

// Bytes outside A to Z pass unchanged, so accented letters match only when their bytes are equal.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The name ends at its terminator or, when there is none, at the end of the field.
std::string stored_parameter::name() const {
  const auto* at = reinterpret_cast<const char*>(record.data() + hp::name::offset);
  return std::string(at, strnlen(at, sizeof(hp::name::type)));
}

bool stored_parameter::is_array() const { return array_record(record); }

std::u16string stored_parameter::text() const {
  std::u16string out;
  for (std::size_t u = 0; u < (sizeof(hp::value::type) / 2); ++u) {
    char16_t c;
    std::memcpy(&c, record.data() + hp::value::offset + 2 * u, 2);
    if (!c) break;
    out.push_back(c);
  }
  return out;
}

// Whole 8-byte numbers only: 20 bytes give two numbers and the last 4 bytes are ignored.
std::vector<double> stored_parameter::numbers() const {
  std::vector<double> out(array_data.size() / 8);
  if (!out.empty()) std::memcpy(out.data(), array_data.data(), 8 * out.size());
  return out;
}

// A zero unit ends each text, so two zeros in a row give an empty text between them. Units after
// the last zero are dropped: A, 0, B answers only "A".
std::vector<std::u16string> stored_parameter::texts() const {
  std::vector<std::u16string> out;
  std::u16string current;
  for (std::size_t i = 0; i + 1 < array_data.size(); i += 2) {
    char16_t c;
    std::memcpy(&c, array_data.data() + i, 2);
    if (c) {
      current.push_back(c);
    } else {
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

parameter_list copy_parameter_list(HostHandle list, int32_t count) {
  parameter_list out;
  std::size_t n = handle_size(list) / hp::size;
  // The count can only lower the number the handle's size allows. A count of 0 or less means all
  // records in the handle.
  if (count > 0 && static_cast<std::size_t>(count) < n) n = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n; ++i) {
    stored_parameter p;
    p.record = host::parameter_record(*list + i * hp::size);
    if (array_record(p.record)) {
      HostHandle values = p.record.get<hp::array>();
      // Remembers that a handle was there even if it was empty, so an empty array and a missing
      // one can be told apart when the list is handed out again.
      p.has_array = values != nullptr;
      const std::size_t size = handle_size(values);
      if (size) p.array_data.assign(*values, *values + size);
      // The values are now held as bytes, so the kept record must not name a handle that its owner
      // may release.
      p.record.set<hp::array>(nullptr);
    }
    out.push_back(std::move(p));
  }
  return out;
}

HostHandle hand_out_parameter_list(const parameter_list& list, int32_t short_by) {
  const int64_t full = static_cast<int64_t>(list.size() * hp::size);
  // A negative short_by counts as 0, and one larger than the list gives 0 bytes. The list is still
  // allocated at full size and cut at the end.
  const int64_t bytes = std::max<int64_t>(0, full - std::max(short_by, 0));
  HostHandle h = BMAllocateHandle(static_cast<int32_t>(full), 2, 0);
  if (!h) return nullptr;
  // Records cut off stay behind the end without values of their own: nothing handed out is lost.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int64_t at = static_cast<int64_t>(i * hp::size);
    host::parameter_record r = list[i].record;
    // Whatever handle the stored record may hold is cleared, so the list handed out names only
    // values allocated here.
    if (array_record(r)) r.set<hp::array>(nullptr);
    const bool whole = at + static_cast<int64_t>(hp::size) <= bytes;
    // A record the cut would split gets no values, since a caller could not reach them to release
    // them.
    if (list[i].has_array && whole) {
      const auto& data = list[i].array_data;
      HostHandle values = BMAllocateHandle(static_cast<int32_t>(data.size()), 2, 0);
      if (!values) {
        dispose_parameter_list(h);
        return nullptr;
      }
      if (!data.empty()) std::memcpy(*values, data.data(), data.size());
      r.set<hp::array>(values);
    }
    std::memcpy(*h + at, r.data(), hp::size);
  }
  return cut_parameter_list(h, bytes);
}

// The value handles go first, since the list is what names them. A null list is left alone, and an
// incomplete record at the end is not read.
void dispose_parameter_list(HostHandle& list) {
  if (!list) return;
  const std::size_t n = handle_size(list) / hp::size;
  for (std::size_t i = 0; i < n; ++i) {
    const host::parameter_record r(*list + i * hp::size);
    if (!array_record(r)) continue;
    HostHandle values = r.get<hp::array>();
    if (values) BMKillHandle(&values);
  }
  BMKillHandle(&list);
}

// Answers the first match, comparing lengths and then letters without regard to ASCII case, so
// "editmodeset" finds "EditModeSet". The pointer leads into the list and holds only while the list
// is not changed.
const stored_parameter* find_parameter(const parameter_list& list, std::string_view name) {
  for (const auto& p : list) {
    const std::string n = p.name();
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i)
      same = ascii_lower(n[i]) == ascii_lower(name[i]);
    if (same) return &p;
  }
  return nullptr;
}

// The values part: per record a byte saying whether it named an array handle, the data's size
// (u32) and the data.
void keep_parameters(HostHandle list, memo_parts& parts) {
  // Straight from the handle into the two parts: the same bytes keep_parameter_list writes from
  // copy_parameter_list's copy, with the same size reads in the same order.
  const std::size_t n = handle_size(list) / hp::size;
  auto& records = parts[hostsim::layout::element_memo::parameters::offset];
  auto& values = parts[parameter_values_part];
  if (n)
    records.assign(*list, *list + n * hp::size);
  else
    records.clear();
  values.clear();
  for (std::size_t i = 0; i < n; ++i) {
    // This is the copied record, so clearing its handle below leaves the caller's list as it was.
    unsigned char* r = records.data() + i * hp::size;
    HostHandle data = nullptr;
    std::size_t size = 0;
    if (array_record(r)) {
      data = host::read<hp::array>(r);
      size = handle_size(data);
      host::write<hp::array>(r, nullptr);
    }
    // Each record gets an entry, arrays or not, to keep the streams in step. Two 8-byte numbers
    // take 1 + 4 + 16 = 21 bytes; a record without a handle takes 5, all zero.
    values.push_back(data ? 1 : 0);
    const auto size32 = static_cast<uint32_t>(size);
    const auto* s = reinterpret_cast<const unsigned char*>(&size32);
    values.insert(values.end(), s, s + 4);
    if (size) values.insert(values.end(), *data, *data + size);
  }
}

void keep_parameter_list(const parameter_list& kept, memo_parts& parts) {
  auto& records = parts[hostsim::layout::element_memo::parameters::offset];
  auto& values = parts[parameter_values_part];
  records.clear();
  values.clear();
  for (const auto& p : kept) {
    // Records are written as they stand, so their array handles must be cleared already, as
    // copy_parameter_list does.
    records.insert(records.end(), p.record.data(), p.record.data() + hp::size);
    values.push_back(p.has_array ? 1 : 0);
    const auto size = static_cast<uint32_t>(p.array_data.size());
    const auto* s = reinterpret_cast<const unsigned char*>(&size);
    values.insert(values.end(), s, s + 4);
    values.insert(values.end(), p.array_data.begin(), p.array_data.end());
  }
}

parameter_list kept_parameters(const memo_parts& parts) {
  parameter_list out;
  const auto records = parts.find(hostsim::layout::element_memo::parameters::offset);
  if (records == parts.end()) return out;
  const auto values_part = parts.find(parameter_values_part);
  // A named empty vector lets the reference below stand for a missing part without copying the
  // stored one.
  static const std::vector<unsigned char> none;
  const auto& values = values_part == parts.end() ? none : values_part->second;
  std::size_t at = 0;
  for (std::size_t i = 0; i + hp::size <= records->second.size(); i += hp::size) {
    stored_parameter p;
    p.record = host::parameter_record(records->second.data() + i);
    if (array_record(p.record)) p.record.set<hp::array>(nullptr);
    // When the values run out before the records do, the remaining parameters are still answered,
    // without arrays.
    if (at + 5 <= values.size()) {
      p.has_array = values[at] != 0;
      uint32_t size;
      std::memcpy(&size, values.data() + at + 1, 4);
      at += 5;
      // A stated size larger than what is left is cut to it: 16 stated with 10 bytes left takes
      // 10, and later records find no entry.
      const std::size_t take = std::min<std::size_t>(size, values.size() - at);
      p.array_data.assign(values.begin() + static_cast<std::ptrdiff_t>(at),
                          values.begin() + static_cast<std::ptrdiff_t>(at + take));
      at += take;
    }
    out.push_back(std::move(p));
  }
  return out;
}

HostHandle hand_out_kept_parameters(const memo_parts& parts, int32_t short_by) {
  // hand_out_parameter_list(kept_parameters(parts), short_by) without the list between: the
  // same handles, allocated in the same order, with the same bytes.
  static const std::vector<unsigned char> none;
  const auto records_part = parts.find(hostsim::layout::element_memo::parameters::offset);
  const auto values_part = parts.find(parameter_values_part);
  const auto& records = records_part == parts.end() ? none : records_part->second;
  const auto& values = values_part == parts.end() ? none : values_part->second;
  const std::size_t n = records_part == parts.end() ? 0 : records.size() / hp::size;
  const int64_t full = static_cast<int64_t>(n * hp::size);
  const int64_t bytes = std::max<int64_t>(0, full - std::max(short_by, 0));
  HostHandle h = BMAllocateHandle(static_cast<int32_t>(full), 2, 0);
  if (!h) return nullptr;
  // The records in one copy, one stream through the stored bytes (a batch reads them cold), and
  // no array record names a handle before the values are handed out: a failed allocation then
  // releases only what was made.
  if (n) std::memcpy(*h, records.data(), n * hp::size);
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char* r = reinterpret_cast<unsigned char*>(*h) + i * hp::size;
    if (array_record(r)) host::write<hp::array>(r, nullptr);
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int64_t offset = static_cast<int64_t>(i * hp::size);
    unsigned char* r = reinterpret_cast<unsigned char*>(*h) + offset;
    bool has_array = false;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (at + 5 <= values.size()) {
      has_array = values[at] != 0;
      uint32_t stated;
      std::memcpy(&stated, values.data() + at + 1, 4);
      at += 5;
      // The same limit as in kept_parameters, so both readers take the same bytes from a stream
      // that ends early.
      size = std::min<std::size_t>(stated, values.size() - at);
      data = values.data() + at;
      at += size;
    }
    // Tested only after the position has moved past this record's data; skipping earlier would
    // give the next record the wrong entry.
    if (!has_array || offset + static_cast<int64_t>(hp::size) > bytes) continue;
    HostHandle block = BMAllocateHandle(static_cast<int32_t>(size), 2, 0);
    if (!block) {
      dispose_parameter_list(h);
      return nullptr;
    }
    if (size) std::memcpy(*block, data, size);
    // The handle is named only once its block is filled, and from here on disposing of the list
    // releases it too.
    host::write<hp::array>(r, block);
  }
  return cut_parameter_list(h, bytes);
}

}  // namespace hostsim
