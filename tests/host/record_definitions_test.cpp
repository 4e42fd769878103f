// host/'s record definitions against the table of the records as the system describes them:
// sizes, and every named field's offset, width and kind.
#include <gtest/gtest.h>

#include <ostream>

#include "record_table.h"

namespace record_table {
namespace {

const char* kind_name(kind k) {
  switch (k) {
    case kind::i8:
      return "i8";
    case kind::u8:
      return "u8";
    case kind::i16:
      return "i16";
    case kind::u16:
      return "u16";
    case kind::i32:
      return "i32";
    case kind::u32:
      return "u32";
    case kind::f64:
      return "f64";
    case kind::pointer:
      return "pointer";
    case kind::bytes:
      return "bytes";
  }
  return "?";
}

std::string shown(const layout& l) {
  return std::string(kind_name(l.type)) + " of " + std::to_string(l.width) + " at " +
         std::to_string(l.offset);
}

class host_records : public ::testing::TestWithParam<record_row> {};

TEST_P(host_records, definition_matches_the_description) {
  const record_row& r = GetParam();
  if (r.described_size) {
    EXPECT_EQ(r.defined_size, r.described_size) << "size of " << r.name;
  }
  for (const field_row& f : r.fields) {
    SCOPED_TRACE(std::string(r.name) + ": " + std::string(f.name));
    const layout& d = f.described;
    EXPECT_EQ(f.defined.offset, d.offset) << "defined as " << shown(f.defined);
    EXPECT_EQ(f.defined.type, d.type) << "defined as " << shown(f.defined);
    if (d.width) {
      EXPECT_EQ(f.defined.width, d.width) << "defined as " << shown(f.defined);
    }
    // A described field lies inside the record as host/ sizes it.
    if (r.defined_size) {
      EXPECT_LE(d.offset + d.width, r.defined_size);
    }
  }
}

std::string row_name(const ::testing::TestParamInfo<record_row>& info) {
  return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(described, host_records, ::testing::ValuesIn(records()), row_name);

}  // namespace
}  // namespace record_table
