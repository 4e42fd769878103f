// The tool edit mode: a named value written into the parameters of the library part
// "velt_edit_mode", which the covering objects' scripts read, and a redraw.
#include <cstring>

#include "framework/base/charset.h"
#include "framework/elements/plan.h"
#include "framework/library/edit_mode.h"
#include "framework/library/project.h"
#include "host/element_records.h"
#include "host/env_records.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/library_records.h"

namespace Archi_frame {
namespace {

namespace hp = host::parameter;
namespace pc = host::parameter_change;
namespace pe = host::parameter_editing;

constexpr char16_t part_name[] = u"velt_edit_mode";

int32_t change(const char* parameter, uint32_t kind, double number, const std::u16string& text) {
  host::parameter_change_record request;
  request.set<pc::kind>(kind);
  std::memcpy(request.data() + pc::name_offset, parameter,
              strnlen(parameter, pc::name_capacity - 1));
  if (kind == pc::number_value) request.set<pc::number>(number);
  if (kind == pc::text_value)
    std::memcpy(request.data() + pc::text_offset, text.data(), 2 * text.size());
  return host_utility_call('CHGP', request.data(), nullptr, nullptr);
}

int32_t change_number(const char* parameter, double number) {
  return change(parameter, pc::number_value, number, {});
}

int32_t change_text(const char* parameter, const std::u16string& text) {
  return change(parameter, pc::text_value, 0.0, text);
}

// A list 'GPAR' handed out goes back to the host; one the host will not take back is freed here,
// its array handles first, so nothing is left behind either way.
void release_list(HostHandle list) {
  if (!list || host_dispose_parameter_list(&list) == host::no_error || !list) return;
  const int64_t size = BMGetHandleSize(list);
  for (int64_t at = 0; at + int64_t(hp::size) <= size; at += int64_t(hp::size)) {
    const char* record = *list + at;
    if (host::read<hp::type_modifier>(record) != hp::array_modifier) continue;
    HostHandle values = host::read<hp::array>(record);
    if (values) BMKillHandle(&values);
  }
  BMKillHandle(&list);
}

const char* type_name(uint32_t type) {
  switch (type) {
    case Archi_edit_mode_value::integer:
      return "Integer";
    case Archi_edit_mode_value::real:
      return "Real";
    default:
      return "String";
  }
}

// The four changes in their order; a failed one does not stop the later ones. The first failure
// is kept in first_failure; the answer is the last change's.
int32_t change_all(const Archi_edit_mode_value& value, const std::u16string& text,
                   int32_t& first_failure) {
  auto keep = [&first_failure](int32_t code) {
    if (first_failure == host::no_error) first_failure = code;
    return code;
  };
  keep(change_text("EditModeName", value.name));
  keep(change_text("EditModeType", widen(type_name(value.type))));
  if (value.type == Archi_edit_mode_value::integer)
    keep(change_number("EditModeIntVal", value.integer_value()));
  else if (value.type == Archi_edit_mode_value::real)
    keep(change_number("EditModeRealVal", value.real_value()));
  else
    keep(change_text("EditModeStrVal", text));
  return keep(change_number("EditModeSet", 1.0));
}

}  // namespace

int32_t Archi_project::set_edit_mode_text(const std::u16string& name, const std::string& value) {
  Archi_edit_mode_value v;
  v.name = name;
  if (!v.set_text(value)) return host::err_bad_parameter;
  return apply_edit_mode(v);
}

int32_t Archi_project::set_edit_mode_real(const std::u16string& name, double value) {
  Archi_edit_mode_value v;
  v.name = name;
  v.set_real(value);
  return apply_edit_mode(v);
}

int32_t Archi_project::set_edit_mode_integer(const std::u16string& name, int32_t value) {
  Archi_edit_mode_value v;
  v.name = name;
  v.set_integer(value);
  return apply_edit_mode(v);
}

int32_t Archi_project::apply_edit_mode(const Archi_edit_mode_value& value) {
  // Values the parameters cannot hold whole are refused before the host is asked.
  std::string narrow_text;
  if (value.type > Archi_edit_mode_value::text ||
      value.name.size() > Archi_edit_mode_value::longest_text ||
      (value.type == Archi_edit_mode_value::text && !value.text_value(narrow_text)))
    return host::err_bad_parameter;

  host::libpart_record part;
  std::memcpy(part.data() + host::libpart::document_name_offset, part_name,
              sizeof part_name - sizeof part_name[0]);
  const int32_t found = host_libpart_search(part.data(), false);
  if (found != host::no_error) return found;
  const int32_t index = part.get<host::libpart::library_index>();
  if (index == 0) return host::err_libpart_not_found;

  // The exchange: its first failure is the answer, but it is closed and the views redrawn.
  int32_t exchange = host::no_error;
  host::parameter_editing_record opening, first, second;
  opening.set<pe::library_index>(index);
  opening.set<pe::type>(host::object_element::type);
  exchange = host_utility_call('OPAR', opening.data(), nullptr, nullptr);
  if (exchange == host::no_error) {
    exchange = host_utility_call('GPAR', first.data(), nullptr, nullptr);
    if (exchange == host::no_error &&
        change_all(value, widen(narrow_text), exchange) == host::no_error) {
      const int32_t again = host_utility_call('GPAR', second.data(), nullptr, nullptr);
      if (exchange == host::no_error) exchange = again;
    }
    const int32_t closed = host_utility_call('CPAR', nullptr, nullptr, nullptr);
    if (exchange == host::no_error) exchange = closed;
  }
  release_list(first.get<pe::parameters>());
  release_list(second.get<pe::parameters>());

  host::database_info_record window;
  const int32_t read = host_database_call('GWIN', window.data(), nullptr, nullptr);
  if (read == host::no_error) {
    const int32_t type = window.get<host::database_info::type>();
    try {
      Archi_plan& plan = get_plan();
      // Sections and elevations are rebuilt from the database; other windows regenerated.
      if (type == 2 || type == 10)
        plan.rebuild_database();
      else
        plan.regenerate();
    } catch (const host::out_of_memory&) {
      // Without a plan the views stay as they were: not a success.
      if (exchange == host::no_error) exchange = host::err_memory_full;
    }
  }
  return exchange != host::no_error ? exchange : read;
}

}  // namespace Archi_frame
