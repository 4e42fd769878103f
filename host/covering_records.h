// Record fields the older covering code reads and writes on raw host records: the covering
// object's own fields, its label, the host polygon's arc records, the edit neig and the solid
// operations.
#pragma once
#include <cstdint>

#include "host/annotation_records.h"
#include "host/codes.h"
#include "host/record.h"
#include "host/types.h"

namespace host {

// A covering object (element type 6), beyond the placement fields of host::placed_object.
namespace covering_object {
constexpr uint32_t type = 6;
using flag = field<unsigned char, 123>;  // written 0 by every store
using scale_x = field<double, 144>;
using scale_y = field<double, 152>;
using change_a = field<double, 160>;  // zeroed before a change in place
using change_b = field<double, 168>;
using library_index = field<uint32_t, 264>;
using label_guid = field<host::guid, 288>;
}  // namespace covering_object

// A label (element type 16): the element it labels.
namespace label {
using labelled_guid = parent_guid;
}  // namespace label

// One arc of a host polygon: the numbers of its two points and its signed sweep.
namespace polygon_arc {
constexpr std::size_t size = 16;
using begin = field<int32_t, 0>;
using end = field<int32_t, 4>;
using sweep = field<double, 8>;
}  // namespace polygon_arc
using polygon_arc_record = record<polygon_arc::size>;

// A plan coordinate of a host polygon.
namespace polygon_coord {
constexpr std::size_t size = 16;
using x = field<double, 0>;
using y = field<double, 8>;
}  // namespace polygon_coord

// The neig type of a placed object, as the covering edits name it.
constexpr uint32_t object_neig_type = 13;

// Element link flags of the covering slots.
namespace link_flags {
constexpr uint32_t first_slot = 1;
constexpr uint32_t second_slot = 2;
}  // namespace link_flags

// The solid-element operation a covering takes part in with its host.
constexpr fourcc solid_subtract = 'SSUB';

}  // namespace host
