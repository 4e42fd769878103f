// An XML document in memory: elements owning their attributes and child elements, all texts
// UTF-16. An element deletes what it owns with itself: its attributes, then its children.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Archi_frame {

class Archi_xml_attribute {
 public:
  Archi_xml_attribute(const std::string& name, const std::string& value);
  Archi_xml_attribute(std::u16string name, std::u16string value);

  std::u16string name() const { return name_; }
  std::u16string value() const { return value_; }
  void set_value(const std::string& value);
  // name="value", the value escaped for markup.
  std::u16string text() const;

 private:
  std::u16string name_;
  std::u16string value_;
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

  uint32_t kind() const { return kind_; }
  void set_kind(uint32_t kind) { kind_ = kind; }
  std::u16string name() const { return name_; }
  std::u16string text() const { return text_; }
  void set_text(const std::string& text);
  // Appends to the text (the reader's character runs) and makes the kind 2.
  void append_text(const std::u16string& run);
  // The same for a run of UTF-8 bytes, converted as wide_from_utf8 converts them.
  void append_utf8_text(std::string_view run);
  // Room for n attributes before they are added.
  void reserve_attributes(std::size_t n) { attributes_.reserve(n); }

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
  uint32_t kind_ = 0;
  std::u16string name_;
  std::u16string text_;
  Archi_xml_element* parent_ = nullptr;
  std::vector<std::unique_ptr<Archi_xml_attribute>> attributes_;
  std::vector<std::unique_ptr<Archi_xml_element>> children_;
};

// A lower-case copy, character by character, with the host's lower-casing.
std::u16string lower_wide(const std::u16string& text);

}  // namespace Archi_frame
