/*
 * Answers what the user may do with a kind of project object, and reserves or releases that kind
 * through the host. A code is looked up in a fixed table for its GUID and the right it asks for;
 * the host functions take the GUID's bytes. Reserving and releasing first pass has_teamwork_right,
 * then read the status, act if needed and read it again, so a true answer rests on the status read
 * last. There, status 1 counts as free and 2 as held by this user.
 */
#include "framework/app/teamwork.h"

#include <array>
#include <string_view>

#include "framework/app/project_info.h"
#include "framework/base/host_handle.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

enum class right { create, modify, either };

struct object_kind {
  int32_t code;
  std::string_view guid;  // the host's text form
  right asked;
};

// The bounds are tested apart from the table, because a code in a gap between the rows is treated
// differently from one outside the range.
constexpr int32_t first_code = 1001;
constexpr int32_t last_code = 1062;

// Two rows that share a GUID form a pair, the lower code for create and the next for modify; a
// kind with a single code asks for either right. The numbering has gaps: 1023, for one, has no
// row.
constexpr object_kind kinds[] = {
    {1001, "702A8569-EA8F-4de8-900C-696980FB13D6", right::create},
    {1002, "702A8569-EA8F-4de8-900C-696980FB13D6", right::modify},
    {1003, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84", right::create},
    {1004, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84", right::modify},
    {1005, "A36401CC-77B1-4410-BCEB-A7684706A17F", right::create},
    {1006, "A36401CC-77B1-4410-BCEB-A7684706A17F", right::modify},
    {1007, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742", right::create},
    {1008, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742", right::modify},
    {1009, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5", right::create},
    {1010, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5", right::modify},
    {1011, "5D8068E2-7430-4871-9D67-E06001F256A1", right::create},
    {1012, "5D8068E2-7430-4871-9D67-E06001F256A1", right::modify},
    {1013, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB", right::create},
    {1014, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB", right::modify},
    {1015, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120", right::create},
    {1016, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120", right::modify},
    {1017, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064", right::create},
    {1018, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064", right::modify},
    {1019, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F", right::create},
    {1020, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F", right::modify},
    {1021, "F97013BD-662E-42a1-A749-9C73CD2D0790", right::create},
    {1022, "F97013BD-662E-42a1-A749-9C73CD2D0790", right::modify},
    {1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB", right::either},
    {1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47", right::either},
    {1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C", right::either},
    {1060, "258B2630-3098-48ea-8923-F712214FBDAE", right::create},
    {1061, "258B2630-3098-48ea-8923-F712214FBDAE", right::modify},
    {1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA", right::either},
};

const object_kind* find_kind(int32_t code) {
  for (const object_kind& k : kinds)
    if (k.code == code) return &k;
  return nullptr;
}

int hex_digit(char c) {
  // A character that is no hex digit counts as 0, so a malformed text gives a wrong GUID, not an
  // error.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The host's text form: the first three groups are little-endian numbers, the last eight bytes
// stand in order.
host::guid parse_guid(std::string_view text) {
  // Two digits make one byte, and dashes are skipped between bytes. A text that is too short
  // leaves the remaining bytes 0; digits beyond sixteen bytes are ignored.
  std::array<unsigned char, 16> in_text_order{};
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size() && n < in_text_order.size(); ++i) {
    if (text[i] == '-') continue;
    in_text_order[n++] =
        static_cast<unsigned char>(hex_digit(text[i]) * 16 + hex_digit(text[i + 1]));
    ++i;
  }
  // Entry i is where text byte i goes. A first group 01020304 is read as 01 02 03 04 and lands in
  // bytes 3, 2, 1, 0, so it is stored as 04 03 02 01.
  constexpr std::array<std::size_t, 16> place = {3, 2, 1,  0,  5,  4,  7,  6,
                                                 8, 9, 10, 11, 12, 13, 14, 15};
  host::guid g;
  for (std::size_t i = 0; i < place.size(); ++i) g.bytes[place[i]] = in_text_order[i];
  return g;
}

// A failed read is kept apart from "not shared", since has_teamwork_right refuses in the first
// case and grants in the second.
enum class sharing { unknown, not_shared, shared };

sharing project_sharing() {
  host::project_info_record info;
  if (!read_project_info(info)) return sharing::unknown;
  return info.get<host::project_info::shared>() ? sharing::shared : sharing::not_shared;
}

}  // namespace

host::guid teamwork_object_guid(int32_t code) {
  const object_kind* k = find_kind(code);
  return k ? parse_guid(k->guid) : host::guid{};
}

bool project_is_teamwork() { return project_sharing() == sharing::shared; }
bool project_is_shared() { return host_teamwork_is_shared(); }
bool project_is_online() { return host_teamwork_is_online(); }
bool project_is_offline_teamwork() { return project_is_teamwork() && !project_is_online(); }

bool has_teamwork_right(int32_t code) {
  // The project information decides first: an unshared project grants even a code outside the
  // range, because the range test comes later.
  switch (project_sharing()) {
    case sharing::unknown:
      return false;
    case sharing::not_shared:
      return true;
    case sharing::shared:
      break;
  }
  if (!project_is_shared()) return false;
  if (code < first_code || code > last_code) return false;
  const object_kind* k = find_kind(code);
  // Within the range but without a row, as 1023: granted without asking the host.
  if (!k) return true;
  const host::guid guid = parse_guid(k->guid);
  switch (k->asked) {
    case right::create:
      return host_teamwork_has_create_right(guid.bytes.data());
    case right::modify:
      return host_teamwork_has_modify_right(guid.bytes.data());
    case right::either:
      return host_teamwork_has_create_right(guid.bytes.data()) ||
             host_teamwork_has_modify_right(guid.bytes.data());
  }
  return false;
}

int32_t teamwork_status(int32_t code, HostHandle conflicts) {
  const host::guid guid = teamwork_object_guid(code);
  return host_teamwork_get_lockable_status(guid.bytes.data(), conflicts);
}

bool reserve_teamwork_object(int32_t code) {
  if (!has_teamwork_right(code)) return false;
  // The list starts empty and belongs to this handle, which must outlive the host calls below that
  // receive it.
  const host_handle owned = host_handle::adopting(BMAllocateHandle(0, 0, 0));
  const HostHandle conflicts = owned.get();
  if (!conflicts) return false;
  bool held = false;
  // Only status 1 leads to a reservation. With status 2 the call is skipped and the second reading
  // confirms the hold; with another status that reading decides. A failed reservation leaves held
  // false.
  if (teamwork_status(code, conflicts) != 1 ||
      host_teamwork_reserve_lockable(teamwork_object_guid(code).bytes.data(), conflicts) ==
          host::no_error)
    held = teamwork_status(code, conflicts) == 2;
  return held;
}

bool release_teamwork_object(int32_t code) {
  if (!has_teamwork_right(code)) return false;
  // Only a kind held by this user is released. A free one passes straight to the last test and
  // answers true.
  if (teamwork_status(code, nullptr) == 2 &&
      host_teamwork_release_lockable(teamwork_object_guid(code).bytes.data()) != host::no_error)
    return false;
  return teamwork_status(code, nullptr) == 1;
}

}  // namespace Archi_frame
