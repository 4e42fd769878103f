// Dialog resources of the add-on's resource module, read into the templates the manager builds
// dialogs from (the layout is in host/lib/resources.h).
#include <cstring>

#include "host/lib/resources.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/resources.h"

namespace hostsim::dg::detail {
namespace {

// Reads from the resource's bytes and never past them.
class reader {
 public:
  reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool at_end() const { return at_ == size_; }
  bool text(std::string& out) {
    const void* zero = at_ < size_ ? std::memchr(data_ + at_, 0, size_ - at_) : nullptr;
    if (!zero) return false;
    const auto end = std::size_t(static_cast<const unsigned char*>(zero) - data_);
    out.assign(reinterpret_cast<const char*>(data_ + at_), end - at_);
    at_ = end + 1;
    return true;
  }
  bool number(int16_t& out) {
    if (size_ - at_ < sizeof out) return false;
    std::memcpy(&out, data_ + at_, sizeof out);
    at_ += sizeof out;
    return true;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<dialog_template> module_resource(int16_t resource_id) {
  const host::resource_entry* e = resources::find_active(host::resource_dialog, resource_id);
  if (!e || !e->data) return std::nullopt;
  reader in(e->data, e->size);
  dialog_template t;
  if (!in.text(t.title) || !in.number(t.width) || !in.number(t.height)) return std::nullopt;
  while (!in.at_end()) {
    item_template i;
    if (!in.number(i.type) || !in.number(i.subtype) || !in.number(i.code) || !in.number(i.x) ||
        !in.number(i.y) || !in.number(i.width) || !in.number(i.height) || !in.text(i.text))
      return std::nullopt;
    t.items.push_back(std::move(i));
  }
  return t;
}

}  // namespace hostsim::dg::detail
