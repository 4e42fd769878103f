// The store step every covering writer ends with: a new covering object is created (its
// replaced covering's label following it), or the existing one is moved and turned by host edits
// and changed, or changed in place; then it takes over its host's solid-element operations.
#pragma once
#include <cstdint>

#include "host/element_records.h"

namespace coverings {

// Where a covering stands: its story, base height, origin in plan and direction (radians).
struct placement {
  int16_t story = 0;
  double level = 0;
  double x = 0;
  double y = 0;
  double angle = 0;
};
// The placement a covering record holds.
placement placement_of(const host::element_record& covering);

struct store_request {
  host::element_record& record;
  host::element_memo_record& memo;
  const host::guid& host;
  placement now;     // the new placement (the story is the host's)
  placement before;  // read from the record before the writer changed it
  bool create = true;
  bool move = false;
  const host::element_record* label = nullptr;  // with create: the replaced covering's label
  const host::element_memo_record* label_memo = nullptr;
};

// Stores the covering; its GUID and index go out. Answers the host's result of the creation or
// change (a failed creation moves no label and copies no operation).
int32_t store_covering(const store_request& request, host::guid& covering, uint32_t& index);
// Deletes the element; nothing for the null GUID. Item 11 of the covering messages when the
// list for the host cannot be had.
void delete_element_by_guid(const host::guid& element);
// Creates the label again on the new covering; nothing unless both record and memo are given.
void recreate_label(const host::element_record* label, const host::element_memo_record* memo,
                    const host::guid& covering);
// Gives the covering the host's solid-element operations, unless it has the same ones already.
void transfer_links(const host::guid& host, const host::guid& covering);
// Replaces the memo's parameters by those the host computes for the object and writes them back;
// nothing changes unless the host hands a computed list over.
void refresh_object_parameters(const host::element_record& record, host::element_memo_record& memo);

}  // namespace coverings
