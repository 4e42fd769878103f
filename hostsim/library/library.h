// The simulated host's loaded library: the parts numbered from 1 with their records, details,
// default sizes and sections, the unique-ID calls 'COMP' and 'CLST' and the search. A fresh host
// holds the standard subtype parts; tests add, change or empty the list.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/library_records.h"
#include "host/records.h"
#include "hostsim/library/parameters.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
class Host;
}

namespace hostsim::library {

// One section's data as the host keeps it.
struct section {
  std::vector<unsigned char> data;
  std::u16string text;
};
using section_key = std::pair<host::fourcc, int16_t>;  // type, sub-identifier

struct part {
  host::libpart_record record;  // index and location are the host's
  host::libpart_details_record details;
  double a = 0.0, b = 0.0;    // default sizes
  parameter_list parameters;  // default parameters, handed out by libpart_get_parameters
  std::map<section_key, section> sections;
  int32_t read_error = 0;  // not 0: the record cannot be read and libpart_get answers this
  std::unique_ptr<host::file_location_record> location;  // what the pointer at 1072 names

  int32_t index() const { return record.get<hostsim::layout::libpart::library_index>(); }
  uint32_t type() const { return record.get<hostsim::layout::libpart::type_code>(); }
  std::u16string document_name() const;
  std::u16string file_name() const;
  std::string own_id() const;
  std::string parent_id() const;
};

// What a test gives for a new part.
struct part_spec {
  uint32_t type = 4;
  std::u16string document_name;
  std::u16string file_name;  // with its extension
  std::string own_id;
  std::string parent_id;
};

// Writes texts into a record's fields, cut to fit with their terminator.
void put_wide(host::libpart_record& record, std::size_t offset, std::u16string_view text);
void put_id(host::libpart_record& record, std::size_t offset, std::string_view id);

// ---- The loaded parts.
// Appends a part under the next index; its file location lies in the project library folder.
part& add(const part_spec& spec);
// The part of an index, or null.
part* find(int32_t index);
int32_t count();
// Empties the library.
void clear();
// The standard subtype parts, one each, in the order door, window, light, label, zone stamp,
// plan sign, macro, property, general object, with English names ("Door (Wall)" ...). Every part
// but the general object derives from the general object.
void add_standard_parts();
// The German standard parts of the door, window, light and zone stamp, with their own IDs
// derived from the English ones; answers the first new index.
int32_t add_german_standard_parts();

// ---- Searches and the unique-ID calls, as the host answers them.
// The index of the first readable part the query record names (own ID, else document name,
// else file name), 0 when none.
int32_t search(const host::libpart_record& query);
// The query record of the last libpart_search, as the caller sent it.
const host::libpart_record& last_query();
// 'COMP': 0 for equal IDs, the revision code when only the part after the leading braced GUID
// differs, 0x81060068 otherwise.
int32_t compare_ids(std::string_view a, std::string_view b);
// 'CLST': 0 when the part is the subtype or derives from it through the parents of the loaded
// parts, 0x81060068 otherwise.
int32_t check_subtype(std::string_view part_id, std::string_view subtype_id);

// ---- The parameter section the host builds: A, B and the parameter records as bytes.
struct parameter_section_view {
  double a = 0.0, b = 0.0;
  std::vector<unsigned char> parameter_bytes;  // the records as the list handle held them
};
std::vector<unsigned char> make_parameter_section(double a, double b, const void* parameters,
                                                  std::size_t bytes);
bool read_parameter_section(const std::vector<unsigned char>& data, parameter_section_view& out);

// A fresh host: the standard parts.
void reset();
// Installs 'COMP' and 'CLST' on a host.
void install(Host& host);

}  // namespace hostsim::library
