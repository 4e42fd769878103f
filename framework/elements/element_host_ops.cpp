// The operations of an element that act on it through the host's services other than reading
// and writing its record, and its neig.
#include "framework/elements/element.h"
#include "framework/elements/neig.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

constexpr uint32_t neig_table[][2] = {
    {1, 1},   {2, 5},   {4, 9},   {5, 11},  {6, 13},  {7, 14},  {8, 15},  {9, 17},  {10, 20},
    {11, 26}, {12, 27}, {13, 28}, {14, 30}, {15, 31}, {16, 32}, {17, 35}, {18, 38}, {19, 40},
    {20, 42}, {21, 44}, {22, 46}, {23, 48}, {24, 49}, {25, 51}, {26, 52},
};

}  // namespace

uint32_t element_type_to_neig(uint32_t type) {
  for (const auto& [element, neig] : neig_table)
    if (element == type) return neig;
  return 0;
}

uint32_t neig_to_element_type(uint32_t neig_type) {
  uint32_t type = 0;
  if (host_utility_call('NTOE', &neig_type, &type, nullptr) != host::no_error) return 0;
  return type;
}

host::neig_record Archi_element::get_neig() const {
  if (neig_) {
    host::neig_record copy = *neig_;
    copy.set<host::neig::guid>(get_guid());
    return copy;
  }
  host::neig_record neig;
  if (get_type() == 0) return neig;
  neig.set<host::neig::type>(element_type_to_neig(get_type()));
  neig.set<host::neig::guid>(get_guid());
  neig.set<host::neig::point>(1);
  return neig;
}

// Teamwork reservation is not reached yet.
bool Archi_element::release() { return false; }
bool Archi_element::reserve(std::vector<host::guid>*) { return false; }

}  // namespace Archi_frame
