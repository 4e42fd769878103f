// The view database a marker opens, named by the 8-byte reference in its record: the database
// information record of that view, and whether a window's record names it (its i16 at 10 and
// u32 at 12 against the reference's two parts).
#pragma once
#include <cstdint>

#include "host/env_records.h"
#include "host/view_records.h"

namespace Archi_frame {

template <class Reference, std::size_t N>
host::database_info_record view_info(int32_t kind, const host::record<N>& record) {
  host::database_info_record info;
  info.set<host::database_info::type>(kind);
  info.set<host::database_info::id>(record.template get<Reference>());
  return info;
}

template <class PartA, class PartB, std::size_t N>
bool names_view(const host::database_info_record& info, const host::record<N>& record) {
  return info.get<host::database_view::part_a>() == record.template get<PartA>() &&
         info.get<host::database_view::part_b>() == record.template get<PartB>();
}

}  // namespace Archi_frame
