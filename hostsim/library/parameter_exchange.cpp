/*
 * Edits a library part's default parameters by name through one open exchange. Opening copies the
 * part's parameters into a working list, change requests alter that list, reading hands out a new
 * copy of it, and closing moves it back into the part. A single shared state holds the open index,
 * the working list and a log of the change requests, so changing, reading and closing are refused
 * until an exchange has been opened.
 */
#include "hostsim/library/parameter_exchange.h"

#include <cstring>

#include "host/element_records.h"
#include "host/library_records.h"
#include "hostsim/core/host.h"
#include "hostsim/library/library.h"
#include "hostsim/records/layouts.h"

namespace hostsim::parameter_exchange {
namespace {

namespace hp = hostsim::layout::parameter;
namespace pc = hostsim::layout::parameter_change;
namespace pe = hostsim::layout::parameter_editing;

// The parameter types this host tells apart: a text holds no number, a separator or a title no
// value at all.
constexpr uint32_t integer_type = 1;
constexpr uint32_t real_type = 4;
constexpr uint32_t string_type = 12;
constexpr uint32_t boolean_type = 13;
constexpr uint32_t separator_type = 14;
constexpr uint32_t title_type = 15;

state& st() {
  static state s;
  return s;
}

// A name too long for its field is cut to one byte less than the field, leaving the last byte as
// the fresh record has it.
stored_parameter single(uint32_t type, const std::string& name) {
  stored_parameter p;
  p.record.set<hp::type_code>(type);
  std::memcpy(p.record.data() + hp::name::offset, name.data(),
              std::min(name.size(), sizeof(hp::name::type) - 1));
  return p;
}

// The whole field is zeroed first, so a shorter text leaves no tail of the old one. The text must
// be shorter than the field, as nothing is checked here; read_request sees to that by requiring a
// terminator within the field.
void put_text(host::parameter_record& r, const std::u16string& text) {
  std::memset(r.data() + hp::value::offset, 0, 2 * (sizeof(hp::value::type) / 2));
  std::memcpy(r.data() + hp::value::offset, text.data(), 2 * text.size());
}

// Takes one change into the open exchange's list; the answer the host gives for it.
int32_t apply(const change& c) {
  parameter_list& list = st().working;
  const stored_parameter* found = c.name.empty() ? nullptr : find_parameter(list, c.name);
  if (!found) return host::err_bad_parameter;
  // The search answers a pointer to const, so its distance from the start of the list gives the
  // index for changing the entry.
  stored_parameter& p = list[std::size_t(found - list.data())];
  const uint32_t type = p.type_code();
  if (p.is_array() || type == separator_type || type == title_type) return host::err_bad_parameter;
  // A number is stored as sent for each type that gets here except a text, with no rounding: 2.5
  // stays 2.5 in an integer parameter.
  if (c.kind == host::parameter_change::number_value && type != string_type) {
    p.record.set<hp::number>(c.number);
    return host::no_error;
  }
  if (c.kind == host::parameter_change::text_value && type == string_type) {
    put_text(p.record, c.text);
    return host::no_error;
  }
  return host::err_bad_parameter;
}

// Reads a change request: its name within its field, a text only when it ends within its field.
bool read_request(const void* record, change& out) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  const auto* name = reinterpret_cast<const char*>(bytes + pc::name::offset);
  out.name.assign(name, strnlen(name, sizeof(pc::name::type)));
  out.kind = host::read<pc::kind>(record);
  if (out.kind == host::parameter_change::number_value) out.number = host::read<pc::number>(record);
  // Other kinds are whole without a text; a kind that is neither number nor text is left for apply
  // to refuse.
  if (out.kind != host::parameter_change::text_value) return true;
  for (std::size_t u = 0; u < (sizeof(pc::text::type) / 2); ++u) {
    char16_t unit;
    std::memcpy(&unit, bytes + pc::text::offset + 2 * u, sizeof unit);
    if (!unit) return true;
    out.text.push_back(unit);
  }
  // The field ended without a terminator. The units read so far stay in the change, so the log
  // shows them beside the refusal.
  return false;
}

}  // namespace

state& current() { return st(); }

int32_t add_edit_mode_part() {
  library::part_spec spec;
  spec.document_name = u"velt_edit_mode";
  spec.file_name = u"velt_edit_mode.lpo";
  spec.own_id = "{5E1D0C3A-7B2F-4C19-9A64-0D3E2F1B8C70}-{00000000-0000-0000-0000-000000000000}";
  spec.parent_id = host::standard_subtype::general_object;
  library::part& part = library::add(spec);
  part.parameters = {single(string_type, "EditModeName"),    single(string_type, "EditModeType"),
                     single(integer_type, "EditModeIntVal"), single(real_type, "EditModeRealVal"),
                     single(string_type, "EditModeStrVal"),  single(boolean_type, "EditModeSet")};
  return part.index();
}

bool is_open() { return st().open.has_value(); }

int32_t open(int32_t library_index, uint32_t type) {
  state& ex = st();
  const library::part* part = library::find(library_index);
  if (ex.open || type != host::object_element::type || !part) return host::err_bad_parameter;
  // The exchange works on a copy, so the part's own defaults stay as they are until close.
  ex.open = library_index;
  ex.working = part->parameters;
  return host::no_error;
}

int32_t read(void* record, int32_t short_by) {
  state& ex = st();
  if (!record || !ex.open) return host::err_bad_parameter;
  // Answers success with a null list, so a test can see how its caller copes with that.
  if (ex.hand_out_no_list) {
    host::write<pe::parameters>(record, host::handle(nullptr));
    return host::no_error;
  }
  host::handle out = hand_out_parameter_list(ex.working, short_by);
  if (!out) return host::err_memory_full;
  host::write<pe::parameters>(record, out);
  return host::no_error;
}

int32_t close() {
  state& ex = st();
  if (!ex.open) return host::err_bad_parameter;
  // A part the test took away meanwhile keeps nothing.
  if (library::part* part = library::find(*ex.open)) part->parameters = std::move(ex.working);
  // Clearing also covers a part that is gone, where nothing was moved out. The exchange still
  // counts as closed and answers no_error.
  ex.working.clear();
  ex.open.reset();
  ++ex.closed;
  return host::no_error;
}

void install(Host& h) {
  h.set_family_handler("utility_call", 'CHGP', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    change c;
    const bool whole = read_request(p1, c);
    // An unfinished text or a missing exchange is refused without touching the working list. The
    // change is logged with its answer either way; only a null record leaves no trace.
    c.answer = !st().open || !whole ? host::err_bad_parameter : apply(c);
    st().changes.push_back(c);
    return c.answer;
  });
}

// An open exchange is dropped without writing its changes to the part; the log, the closed count
// and hand_out_no_list start afresh too.
void reset() { st() = state{}; }

}  // namespace hostsim::parameter_exchange
