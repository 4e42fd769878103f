/*
 * Implements the nodes of an XML tree, in which an element owns its attributes and children. Nodes
 * can live on the heap or in a shared memory_, and delete works for both because the destroying
 * operator delete picks the right end for each. The add methods tell the memory about heap nodes,
 * and the element's destructor relies on that to decide whether it must walk the tree. The find
 * methods ignore case, while get_attribute compares names exactly.
 */
#include "framework/io/xml_element.h"

#include "framework/base/charset.h"
#include "framework/io/utf8.h"
#include "framework/io/xml_text.h"

namespace Archi_frame {
namespace {

// The first match in list order wins, so a later item whose name differs only in case is not
// reached.
template <class T>
T* find_by_lower_name(const xml_list<T>& list, const std::u16string& name) {
  const std::u16string wanted = lower_wide(name);
  for (T* item : list)
    if (lower_wide(item->name()) == wanted) return item;
  return nullptr;
}

// A node's end: where it lives is read before it goes.
template <class T>
void end_node(T* node, bool on_heap) noexcept {
  // A destroying delete receives the node still alive, so the destructor has to be called by hand.
  node->~T();
  if (on_heap) xml_node_heap_give_back(node);
}

template <class T>
T* at_index(const xml_list<T>& list, int32_t index) {
  if (index < 0 || uint64_t(index) >= list.size()) return nullptr;
  return list[std::size_t(index)];
}

}  // namespace

std::u16string lower_wide(const std::u16string& text) { return to_lower_wide(text); }

Archi_xml_attribute::Archi_xml_attribute(const std::string& name, const std::string& value) {
  name_.assign(widen(name), nullptr);
  value_.assign(widen(value), nullptr);
}

Archi_xml_attribute::Archi_xml_attribute(std::u16string name, std::u16string value) {
  name_.assign(name, nullptr);
  value_.assign(value, nullptr);
}

Archi_xml_attribute::Archi_xml_attribute(const Archi_xml_attribute& other) {
  // The source's memory is not passed on, so the copy's texts are not placed in it.
  name_.assign(other.name_.view(), nullptr);
  value_.assign(other.value_.view(), nullptr);
}

Archi_xml_attribute& Archi_xml_attribute::operator=(const Archi_xml_attribute& other) {
  if (this != &other) {
    // Uses this attribute's own memory_, the one its destructor releases the texts with.
    name_.assign(other.name_.view(), memory_);
    value_.assign(other.value_.view(), memory_);
  }
  return *this;
}

Archi_xml_attribute::~Archi_xml_attribute() {
  name_.release(memory_);
  value_.release(memory_);
}

void Archi_xml_attribute::operator delete(Archi_xml_attribute* attribute,
                                          std::destroying_delete_t) noexcept {
  if (attribute) end_node(attribute, attribute->on_heap());
}

void Archi_xml_attribute::set_value(const std::string& value) {
  value_.assign(widen(value), memory_);
}

std::u16string Archi_xml_attribute::text() const {
  return name() + u"=\"" + xml_escaped(value(), true) + u"\"";
}

Archi_xml_element::Archi_xml_element(const std::string& name) {
  name_.assign(widen(name), nullptr);
}

Archi_xml_element::Archi_xml_element(std::u16string name) { name_.assign(name, nullptr); }

Archi_xml_element::~Archi_xml_element() {
  // In a memory without nodes from the heap, the texts, lists and nodes all go with the memory.
  if (!memory_ || memory_->holds_heap_nodes()) {
    for (Archi_xml_attribute* a : attributes_) delete a;
    attributes_.release(memory_);
    for (Archi_xml_element* c : children_) delete c;
    children_.release(memory_);
    name_.release(memory_);
    text_.release(memory_);
  }
  // Comes last, because the releases above still use memory_.
  if (owns_memory_) delete memory_;
}

void Archi_xml_element::operator delete(Archi_xml_element* element,
                                        std::destroying_delete_t) noexcept {
  if (element) end_node(element, element->on_heap());
}

void Archi_xml_element::set_text(const std::string& text) {
  text_.assign(widen(text), memory_);
  // get_attribute returns a child's text only when its kind is 2.
  kind_ = 2;
}

void Archi_xml_element::append_text(const std::u16string& run) {
  text_.append(run, memory_);
  kind_ = 2;
}

void Archi_xml_element::add_attribute(Archi_xml_attribute* attribute) {
  // Owns the attribute until the list holds it, so an exception from push_back deletes it instead
  // of leaking it.
  std::unique_ptr<Archi_xml_attribute> owned(attribute);
  // Without this note the destructor could skip its walk and leave the heap node undeleted.
  if (memory_ && attribute->on_heap()) memory_->note_heap_node();
  attributes_.push_back(attribute, memory_);
  owned.release();
}

// Takes ownership in the same way as add_attribute. The child's parent is not set here, so
// set_child_text calls set_parent itself.
void Archi_xml_element::add_child(Archi_xml_element* child) {
  std::unique_ptr<Archi_xml_element> owned(child);
  if (memory_ && child->on_heap()) memory_->note_heap_node();
  children_.push_back(child, memory_);
  owned.release();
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

// Attributes come first, then child elements that hold text: in <a b="1"><b>2</b></a> the name b
// gives 1, and 2 only if the attribute is absent. When nothing matches, value is left as it was.
bool Archi_xml_element::get_attribute(const std::u16string& name, std::u16string& value) const {
  for (const Archi_xml_attribute* a : attributes_)
    if (a->name() == name) {
      value = a->value();
      return true;
    }
  for (const Archi_xml_element* c : children_)
    if (c->name_.view() == name && c->kind() == 2) {
      value = c->text();
      return true;
    }
  return false;
}

void Archi_xml_element::put_attribute(const std::string& name, const std::string& value) {
  // The lookup ignores case, so putting ID where id exists changes the value and keeps the
  // spelling id.
  if (auto* a = find_attribute(widen(name)))
    a->set_value(value);
  else
    add_attribute(new Archi_xml_attribute(name, value));
}

void Archi_xml_element::set_child_text(const std::string& name, const std::string& value,
                                       bool overwrite) {
  Archi_xml_element* found = find_child(widen(name));
  // Without overwrite a child is added even when the name is taken, and find_child goes on
  // returning the earlier one.
  if (found && overwrite) {
    found->set_text(value);
    return;
  }
  auto child = std::make_unique<Archi_xml_element>(name);
  child->set_parent(this);
  child->set_kind(1);
  // Must follow set_kind, as it leaves the kind at 2 and so lets get_attribute read the new child.
  child->set_text(value);
  add_child(child.release());
}

}  // namespace Archi_frame
