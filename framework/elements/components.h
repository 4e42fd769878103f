// The components the host lists for an element for quantity take-offs: one record per
// component with the element's type and GUID, the component's listing and set indexes, the five
// texts of its listing record in the order of their offsets, and its quantity.
#pragma once
#include <cstdint>
#include <string>

#include "host/record.h"

namespace Archi_frame {

class Archi_component {
 public:
  Archi_component() = default;

  void set_type(uint32_t type) { type_ = type; }
  void set_guid(const host::guid& guid) { guid_ = guid; }
  void set_listing_index(uint32_t index) { listing_index_ = index; }
  void set_set_index(uint32_t index) { set_index_ = index; }
  void set_text_1(std::string text) { texts_[0] = std::move(text); }
  void set_text_2(std::string text) { texts_[1] = std::move(text); }
  void set_text_3(std::string text) { texts_[2] = std::move(text); }
  void set_text_4(std::string text) { texts_[3] = std::move(text); }
  void set_text_5(std::string text) { texts_[4] = std::move(text); }
  void set_quantity(double quantity) { quantity_ = quantity; }

  uint32_t type() const { return type_; }
  const host::guid& guid() const { return guid_; }
  uint32_t listing_index() const { return listing_index_; }
  uint32_t set_index() const { return set_index_; }
  // Texts 1 to 5.
  const std::string& text(int n) const { return texts_[std::size_t(n - 1)]; }
  double quantity() const { return quantity_; }

 private:
  uint32_t type_ = 0;
  host::guid guid_;
  uint32_t listing_index_ = 0;
  uint32_t set_index_ = 0;
  std::string texts_[5];
  double quantity_ = 0.0;
};

}  // namespace Archi_frame
