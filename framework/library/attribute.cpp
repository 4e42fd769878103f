/*
 * Keeps a copy of an attribute's host header and moves it between the object and full host
 * records. Changing the flags or the name touches only that copy and marks it modified. Storing
 * lays the copy over a record, hands the record to the specification and copies the header back;
 * taking a record only copies its header in. Both clear the mark.
 */
#include "framework/library/attribute.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/base/charset.h"
#include "framework/base/scope_release.h"
#include "framework/library/attribute_definitions.h"
#include "framework/library/specification.h"
#include "host/forwarders.h"

namespace Archi_frame {

namespace ah = host::attribute_header;

const Archi_attr_type_name attribute_type_names[11] = {
    {1, "Pen"},       {2, "Layer"},    {3, "LineType"}, {4, "FillType"},
    {5, "Composite"}, {6, "Material"}, {7, "City"},     {8, "LayerCombo"},
    {9, "Zone"},      {10, "Font"},    {0, ""},
};

namespace {
// Names the header keeps when the attribute names itself.
constexpr std::size_t set_name_limit = 31;
}  // namespace

std::string header_name(const void* record) {
  const auto field = host::read<ah::name>(record);
  // The count stops at the field's size, so a name that fills the field without a NUL is read no
  // further.
  return std::string(field.data(), strnlen(field.data(), field.size()));
}

Archi_attribute::Archi_attribute(uint32_t type) { header_.set<ah::type>(type); }

Archi_attribute::Archi_attribute(const host::attribute_record& record, Archi_specification* owner)
    : header_(record.data()), owner_(owner) {}

void Archi_attribute::set_flags(uint16_t flags) {
  header_.set<ah::flags>(static_cast<int16_t>(flags));
  modified_ = true;
}

std::string Archi_attribute::name() const { return header_name(header_.data()); }

void Archi_attribute::set_name(const std::string& name) {
  // The field starts zeroed, so a shorter name leaves no tail of the old one; a 40-character name
  // keeps its first 31.
  std::array<char, ah::name_size> field{};
  std::memcpy(field.data(), name.data(), std::min(name.size(), set_name_limit));
  header_.set<ah::name>(field);
  modified_ = true;
}

bool Archi_attribute::store_record(host::attribute_record& record,
                                   Archi_specification& specification) {
  std::memcpy(record.data(), header_.data(), ah::size);
  const bool stored = specification.store(record, nullptr);
  // Brings back what the store wrote into the header, so the object and the record agree
  // afterwards.
  std::memcpy(header_.data(), record.data(), ah::size);
  modified_ = false;
  return stored;
}

bool Archi_attribute::take_record(const host::attribute_record& record) {
  std::memcpy(header_.data(), record.data(), ah::size);
  modified_ = false;
  return false;
}

bool Archi_attribute::create_in_host(host::attribute_record& record) {
  // Copied before the clear, which would wipe the header along with the rest of the record.
  const host::attribute_header_record header(record.data());
  record.clear();
  std::memcpy(record.data(), header.data(), ah::size);
  host::attribute_definitions_record definitions;
  // Declared before the host call, so the definitions are released on every way out after it.
  scope_release released([&]() noexcept { release_attribute_definitions(definitions.data()); });
  const int32_t code = host_attribute_create(record.data(), definitions.data());
  return code == host::no_error;
}

uint32_t Archi_attribute::type_by_name(const std::string& name) {
  const std::string wanted = upper_copy(name);
  // Type 0 ends the loop before its empty name is compared, so an empty name gives 0. "layercombo"
  // matches "LayerCombo" in upper case and gives 8.
  for (const Archi_attr_type_name* entry = attribute_type_names; entry->type; ++entry)
    if (wanted == upper_copy(entry->name)) return entry->type;
  return 0;
}

bool Archi_attribute::read_from_host(host::attribute_record& record) const {
  // Clearing first keeps leftovers of an earlier read out of the request, which carries only the
  // type and the index.
  record.clear();
  record.set<ah::type>(type());
  record.set<ah::index>(index());
  return host_attribute_get(record.data()) == host::no_error;
}

}  // namespace Archi_frame
