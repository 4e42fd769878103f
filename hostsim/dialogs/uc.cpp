/*
 * Keeps the type, callback and user-data pointer of user-control items in one shared state, keyed
 * by dialog and item. The 'SUCC' handler records the type, the add-on sets callback and data
 * through the ucFt table, and call_back wraps the stored data in a record and runs the callback.
 * install empties the state before it registers the handler, so it has to come before any of
 * these. problems combines stored messages with a fresh look at data whose dialog is gone.
 */
#include "hostsim/dialogs/uc.h"

#include <iterator>
#include <map>
#include <utility>

#include "host/codes.h"
#include "host/user_control_records.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/host.h"
#include "hostsim/records/layouts.h"

namespace hostsim::uc {
namespace {

using key = std::pair<int16_t, int16_t>;

// The data pointers are borrowed and not freed here. Closing a dialog removes nothing by itself,
// so entries last until they are replaced, taken, forgotten or wiped by install.
struct state {
  std::map<key, uint32_t> types;
  std::map<key, UCCallBack> callbacks;
  std::map<key, void*> data;
  std::vector<std::string> problems;
};
state& st() {
  static state s;
  return s;
}

void set_callback(int16_t dialog, int16_t item, UCCallBack callback) {
  st().callbacks[{dialog, item}] = callback;
}

void set_user_data(int16_t dialog, int16_t item, void* data) {
  // Null erases the entry instead of being stored, so the map holds real pointers only and
  // problems has no empty leftovers to report.
  if (data)
    st().data[{dialog, item}] = data;
  else
    st().data.erase({dialog, item});
}

// The data goes back to the add-on, which frees it.
void* get_user_data(int16_t dialog, int16_t item) {
  auto it = st().data.find({dialog, item});
  if (it == st().data.end()) return nullptr;
  void* data = it->second;
  // Taking the pointer drops the entry: a second call answers null, and problems no longer counts
  // it as left behind.
  st().data.erase(it);
  return data;
}

// One instance per table slot, so the message can name the entry that was called.
template <int N>
void not_offered() {
  st().problems.push_back("ucFt[" + std::to_string(N) + "] is not offered");
}

}  // namespace

std::optional<uint32_t> control_type(int16_t dialog, int16_t item) {
  auto it = st().types.find({dialog, item});
  if (it == st().types.end()) return std::nullopt;
  return it->second;
}

void* user_data(int16_t dialog, int16_t item) {
  auto it = st().data.find({dialog, item});
  return it == st().data.end() ? nullptr : it->second;
}

void call_back_with(int16_t dialog, int16_t item, void* record) {
  auto it = st().callbacks.find({dialog, item});
  if (it != st().callbacks.end() && it->second) it->second(record);
}

std::optional<int32_t> call_back(int16_t dialog, int16_t item, uint8_t request, int32_t capacity,
                                 void* buffer) {
  // Tests for an entry, not for a non-null callback. After a null callback was set nothing runs,
  // and the capacity comes back unchanged.
  if (!st().callbacks.count({dialog, item})) return std::nullopt;
  host::uc_callback_record record;
  record.set<hostsim::layout::uc_callback::request>(request);
  record.set<hostsim::layout::uc_callback::user_data>(user_data(dialog, item));
  record.set<hostsim::layout::uc_callback::list_size>(capacity);
  record.set<hostsim::layout::uc_callback::buffer>(buffer);
  call_back_with(dialog, item, record.data());
  // The callback may overwrite the size: with a capacity of 10 it can leave 3, and 3 is answered.
  return record.get<hostsim::layout::uc_callback::list_size>();
}

std::vector<std::string> problems() {
  std::vector<std::string> out = st().problems;
  // Worked out anew on each call, so data of a dialog that is still open is not reported yet.
  for (const auto& [k, data] : st().data)
    if (!dg::find(k.first))
      out.push_back("user data of item " + std::to_string(k.second) +
                    " left at the close of dialog " + std::to_string(k.first));
  return out;
}

void forget_problems() {
  st().problems.clear();
  // erase answers the following position, which is why the loop header has no step of its own.
  for (auto it = st().data.begin(); it != st().data.end();)
    it = dg::find(it->first.first) ? std::next(it) : st().data.erase(it);
}

void install(Host& h) {
  st() = state{};
  h.set_family_handler("interface_call", 'SUCC', [](void* p1, void*, void*) {
    if (!p1) return host::err_bad_parameter;
    const host::user_control_record record(p1);
    const int16_t dialog = record.get<hostsim::layout::user_control::dialog>();
    const int16_t item = record.get<hostsim::layout::user_control::item>();
    const dg::dialog_state* d = dg::find(dialog);
    // A type is kept only for an item that exists in an open dialog.
    if (!d || !d->item(item)) return host::err_bad_parameter;
    st().types[{dialog, item}] = record.get<hostsim::layout::user_control::type>();
    return host::no_error;
  });
}

}  // namespace hostsim::uc

using namespace hostsim::uc;

// Callers pick entries by position, so the order is fixed, and the number in not_offered must
// equal its index for the message to be right.
extern "C" void* const ucFt[uc_entry_count] = {
    reinterpret_cast<void*>(&set_callback),    reinterpret_cast<void*>(&not_offered<1>),
    reinterpret_cast<void*>(&not_offered<2>),  reinterpret_cast<void*>(&not_offered<3>),
    reinterpret_cast<void*>(&not_offered<4>),  reinterpret_cast<void*>(&not_offered<5>),
    reinterpret_cast<void*>(&not_offered<6>),  reinterpret_cast<void*>(&not_offered<7>),
    reinterpret_cast<void*>(&not_offered<8>),  reinterpret_cast<void*>(&not_offered<9>),
    reinterpret_cast<void*>(&set_user_data),   reinterpret_cast<void*>(&get_user_data),
    reinterpret_cast<void*>(&not_offered<12>), reinterpret_cast<void*>(&not_offered<13>),
    reinterpret_cast<void*>(&not_offered<14>), reinterpret_cast<void*>(&not_offered<15>)};
