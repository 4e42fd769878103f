#include "framework/io/xml_element.h"

#include "framework/base/charset.h"
#include "framework/io/utf8.h"
#include "framework/io/xml_text.h"

namespace Archi_frame {
namespace {

template <class T>
T* find_by_lower_name(const std::vector<std::unique_ptr<T>>& list, const std::u16string& name) {
  const std::u16string wanted = lower_wide(name);
  for (const auto& item : list)
    if (lower_wide(item->name()) == wanted) return item.get();
  return nullptr;
}

template <class T>
T* at_index(const std::vector<std::unique_ptr<T>>& list, int32_t index) {
  if (index < 0 || uint64_t(index) >= list.size()) return nullptr;
  return list[std::size_t(index)].get();
}

}  // namespace

std::u16string lower_wide(const std::u16string& text) { return to_lower_wide(text); }

Archi_xml_attribute::Archi_xml_attribute(const std::string& name, const std::string& value)
    : name_(widen(name)), value_(widen(value)) {}

Archi_xml_attribute::Archi_xml_attribute(std::u16string name, std::u16string value)
    : name_(std::move(name)), value_(std::move(value)) {}

void Archi_xml_attribute::set_value(const std::string& value) { value_ = widen(value); }

std::u16string Archi_xml_attribute::text() const {
  return name_ + u"=\"" + xml_escaped(value_, true) + u"\"";
}

Archi_xml_element::Archi_xml_element(const std::string& name) : name_(widen(name)) {}

Archi_xml_element::Archi_xml_element(std::u16string name) : name_(std::move(name)) {}

Archi_xml_element::~Archi_xml_element() {
  attributes_.clear();
  children_.clear();
}

void Archi_xml_element::set_text(const std::string& text) {
  text_ = widen(text);
  kind_ = 2;
}

void Archi_xml_element::append_text(const std::u16string& run) {
  text_ += run;
  kind_ = 2;
}

void Archi_xml_element::append_utf8_text(std::string_view run) {
  append_wide_from_utf8(text_, run);
  kind_ = 2;
}

void Archi_xml_element::add_attribute(Archi_xml_attribute* attribute) {
  std::unique_ptr<Archi_xml_attribute> owned(attribute);
  attributes_.push_back(std::move(owned));
}

void Archi_xml_element::add_child(Archi_xml_element* child) {
  std::unique_ptr<Archi_xml_element> owned(child);
  children_.push_back(std::move(owned));
}

int32_t Archi_xml_element::attribute_count() const { return int32_t(attributes_.size()); }

Archi_xml_attribute* Archi_xml_element::attribute(int32_t index) const {
  return at_index(attributes_, index);
}

int32_t Archi_xml_element::child_count() const { return int32_t(children_.size()); }

Archi_xml_element* Archi_xml_element::child(int32_t index) const {
  return at_index(children_, index);
}

Archi_xml_attribute* Archi_xml_element::find_attribute(const std::u16string& name) const {
  return find_by_lower_name(attributes_, name);
}

Archi_xml_element* Archi_xml_element::find_child(const std::u16string& name) const {
  return find_by_lower_name(children_, name);
}

bool Archi_xml_element::get_attribute(const std::u16string& name, std::u16string& value) const {
  for (const auto& a : attributes_)
    if (a->name() == name) {
      value = a->value();
      return true;
    }
  for (const auto& c : children_)
    if (c->name() == name && c->kind() == 2) {
      value = c->text();
      return true;
    }
  return false;
}

void Archi_xml_element::put_attribute(const std::string& name, const std::string& value) {
  if (auto* a = find_attribute(widen(name)))
    a->set_value(value);
  else
    add_attribute(new Archi_xml_attribute(name, value));
}

void Archi_xml_element::set_child_text(const std::string& name, const std::string& value,
                                       bool overwrite) {
  Archi_xml_element* found = find_child(widen(name));
  if (found && overwrite) {
    found->set_text(value);
    return;
  }
  auto child = std::make_unique<Archi_xml_element>(name);
  child->set_parent(this);
  child->set_kind(1);
  child->set_text(value);
  add_child(child.release());
}

}  // namespace Archi_frame
