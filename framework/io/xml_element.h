// An XML document in memory: elements owning their attributes and child elements, all texts
// UTF-16. An element deletes what it owns with itself: its attributes, then its children. The
// elements and attributes a reader makes live in their document's xml_memory, which the root
// owns; deleting one of them ends it there, and the root's deletion gives the memory back.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "framework/io/xml_memory.h"

namespace Archi_frame {

class Archi_xml_attribute {
 public:
  Archi_xml_attribute(const std::string& name, const std::string& value);
  Archi_xml_attribute(std::u16string name, std::u16string value);
  // Copies keep their texts on the heap.
  Archi_xml_attribute(const Archi_xml_attribute& other);
  Archi_xml_attribute& operator=(const Archi_xml_attribute& other);
  ~Archi_xml_attribute();
  // With new on the heap, through xml_memory.cpp (seeing the heap's own new inlined, the compiler
  // takes it for a mismatch with the destroying delete). The plain delete is for a constructor
  // that throws: a destroying delete is never used for it. Deleting an attribute ends it, and
  // gives its storage back when it came from the heap.
  static void* operator new(std::size_t size) { return xml_node_heap_take(size); }
  static void operator delete(void* storage) noexcept { xml_node_heap_give_back(storage); }
  static void operator delete(Archi_xml_attribute* attribute, std::destroying_delete_t) noexcept;

  std::u16string name() const { return std::u16string(name_.view()); }
  std::u16string value() const { return std::u16string(value_.view()); }
  void set_value(const std::string& value);
  // name="value", the value escaped for markup.
  std::u16string text() const;

 private:
  friend class Archi_xml_reader;
  friend class Archi_xml_element;
  // One the reader makes in the document's memory, from the parser's NUL-terminated UTF-8 texts.
  Archi_xml_attribute(xml_memory& memory, const char* name, const char* value) : memory_(&memory) {
    name_.assign_utf8_terminated(name, memory);
    value_.assign_utf8_terminated(value, memory);
  }
  // One the reader wrote whole in the memory's room: its texts already there.
  Archi_xml_attribute(xml_memory& memory, char16_t* name, std::size_t name_units, char16_t* value,
                      std::size_t value_units)
      : memory_(&memory) {
    name_.set_written(name, name_units);
    value_.set_written(value, value_units);
  }
  // Only the reader makes attributes with a memory, and it makes them in it.
  bool on_heap() const { return !memory_; }
  static void* operator new(std::size_t size, xml_memory& memory) {
    return xml_node_take(size, memory);
  }
  static void operator delete(void*, xml_memory&) noexcept {}

  xml_memory* memory_ = nullptr;  // where the node and its texts live; null: the heap
  xml_chars name_;
  xml_chars value_;
};

class Archi_xml_element {
 public:
  // Kinds: 0 new or still being read, 1 without text of its own, 2 with text set.
  explicit Archi_xml_element(const std::string& name);
  explicit Archi_xml_element(std::u16string name);
  // A member-wise copy would delete the children twice, and nothing copies a tree.
  Archi_xml_element(const Archi_xml_element&) = delete;
  Archi_xml_element& operator=(const Archi_xml_element&) = delete;
  ~Archi_xml_element();
  // As for attributes; deleting one ends what it owns too.
  static void* operator new(std::size_t size) { return xml_node_heap_take(size); }
  static void operator delete(void* storage) noexcept { xml_node_heap_give_back(storage); }
  static void operator delete(Archi_xml_element* element, std::destroying_delete_t) noexcept;

  uint32_t kind() const { return kind_; }
  void set_kind(uint32_t kind) { kind_ = kind; }
  std::u16string name() const { return std::u16string(name_.view()); }
  std::u16string text() const { return std::u16string(text_.view()); }
  void set_text(const std::string& text);
  // Appends to the text (the reader's character runs) and makes the kind 2.
  void append_text(const std::u16string& run);
  // The same for a run of UTF-8 bytes, converted as wide_from_utf8 converts them.
  void append_utf8_text(std::string_view run) {
    text_.append_utf8(run, memory_);
    kind_ = 2;
  }
  // Room for n attributes before they are added.
  void reserve_attributes(std::size_t n) { attributes_.reserve(n, memory_); }

  Archi_xml_element* parent() const { return parent_; }
  void set_parent(Archi_xml_element* parent) { parent_ = parent; }

  // Both take ownership; adding a child does not set its parent.
  void add_attribute(Archi_xml_attribute* attribute);
  void add_child(Archi_xml_element* child);
  int32_t attribute_count() const;
  Archi_xml_attribute* attribute(int32_t index) const;
  int32_t child_count() const;
  Archi_xml_element* child(int32_t index) const;

  // The first with that name, compared without case.
  Archi_xml_attribute* find_attribute(const std::u16string& name) const;
  Archi_xml_element* find_child(const std::u16string& name) const;
  // The value of the attribute of exactly that name, else the text of the first child of that
  // name whose kind is 2; false, out untouched, when there is neither.
  bool get_attribute(const std::u16string& name, std::u16string& value) const;
  // Replaces the value of the attribute found without case, or appends a new one.
  void put_attribute(const std::string& name, const std::string& value);
  // A new child of that name and text, unless overwrite finds one (without case) to take it.
  void set_child_text(const std::string& name, const std::string& value, bool overwrite);

  // Writes the tree rooted here to the file (xml_writer.cpp).
  bool save(const std::u16string& path) const;

 private:
  friend class Archi_xml_reader;
  // One the reader makes from the parser's NUL-terminated UTF-8 name, its texts and lists in
  // memory; owns_memory for the root, which deletes the memory with itself.
  Archi_xml_element(xml_memory& memory, const char* name, bool owns_memory)
      : memory_(&memory), owns_memory_(owns_memory) {
    name_.assign_utf8_terminated(name, memory);
  }
  // One the reader wrote whole in the memory's room, its name and list of attributes already there.
  Archi_xml_element(xml_memory& memory, Archi_xml_element* parent, uint32_t kind, char16_t* name,
                    std::size_t name_units, Archi_xml_attribute** attributes, std::size_t count)
      : memory_(&memory), kind_(kind), parent_(parent) {
    name_.set_written(name, name_units);
    if (count) attributes_.set_written(attributes, count);
  }
  // A child or attribute the reader made in this element's memory.
  void add_read_attribute(Archi_xml_attribute* attribute) {
    attributes_.push_back(attribute, memory_);
  }
  void add_read_child(Archi_xml_element* child) { children_.push_back(child, memory_); }
  // Only the reader makes elements with a memory: the root on the heap, the others in it.
  bool on_heap() const { return !memory_ || owns_memory_; }
  static void* operator new(std::size_t size, xml_memory& memory) {
    return xml_node_take(size, memory);
  }
  static void operator delete(void*, xml_memory&) noexcept {}

  xml_memory* memory_ = nullptr;  // where the texts and lists live; null: the heap
  uint32_t kind_ = 0;
  bool owns_memory_ = false;
  xml_chars name_;
  xml_chars text_;
  Archi_xml_element* parent_ = nullptr;
  xml_list<Archi_xml_attribute> attributes_;
  xml_list<Archi_xml_element> children_;
};

// A lower-case copy, character by character, with the host's lower-casing.
std::u16string lower_wide(const std::u16string& text);

}  // namespace Archi_frame
