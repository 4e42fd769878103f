/*
 * Fills a neig from the element and point asked for and has the host write the coordinate straight
 * into a new dimension-point record, which becomes the result.
 */
#include "framework/elements/neig_point.h"

#include <cstring>

#include "host/drafting_records.h"
#include "host/element_records.h"
#include "host/forwarders.h"

namespace Archi_frame {

bool neig_point(uint32_t neig_type, const host::guid& element, uint32_t element_type,
                int32_t element_index, uint32_t point, Archi_dimension_point& out) {
  namespace dp = host::dimension_point;
  host::neig_record neig;
  neig.set<host::neig::type>(neig_type);
  neig.set<host::neig::guid>(element);
  neig.set<host::neig::point>(static_cast<uint16_t>(point));
  neig.set<host::neig::point_flags>(0);
  host::dimension_point_record r;
  r.set<dp::element_type>(element_type);
  r.set<dp::flag_a>(0);
  r.set<dp::flag_b>(0);
  r.set<dp::element_index>(element_index);
  r.set<dp::point_index>(point);
  if (host_utility_call('NTOC', neig.data(), r.data() + dp::position_offset, nullptr) !=
      host::no_error)
    return false;
  // The host call is given the first position only, so the second is a copy of its 16 bytes and
  // has to wait until the call has succeeded.
  std::memcpy(r.data() + dp::second_position_offset, r.data() + dp::position_offset, 16);
  r.set<dp::flag_c>(0);
  out = Archi_dimension_point(r);
  return true;
}

}  // namespace Archi_frame
