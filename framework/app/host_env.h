// Small queries of the host's environment, interface, database and action calls. They keep no
// state. Mind the answers: the print, database and UUID operations answer true on success;
// get_view_option, set_view_option, menu_item_enable and menu_item_disable answer true when the
// host reported an error.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/records.h"

namespace Archi_frame {

bool print_request(int16_t value, unsigned char flag_a, unsigned char flag_b);

// The option byte of the host's view options; true when the host reported an error.
bool get_view_option(unsigned char& value);
// Only 1 and 2 are taken (any other value answers false and calls nothing); true when a host
// call reported an error.
bool set_view_option(unsigned char value);

// Menu items by menu resource id and 1-based item index.
std::string menu_item_text(int16_t menu, int16_t item);
void set_menu_item_text(int16_t menu, int16_t item, const std::string& text);
bool menu_item_enabled(int16_t menu, int16_t item);
bool menu_item_checked(int16_t menu, int16_t item);
void enable_menu_item(int16_t menu, int16_t item, bool enable);
void check_menu_item(int16_t menu, int16_t item, bool check);
// True when a host call reported an error.
bool menu_item_enable(int16_t menu, int16_t item);
bool menu_item_disable(int16_t menu, int16_t item);

// A fresh UUID in its 36-character text form; false (text untouched) when none could be made.
bool make_uuid_text(std::string& text);

bool current_database_is(int32_t type);
bool current_window_is(int32_t type);
bool current_database_is_plan();
// The value at 12 of the database info, or -1 when the host cannot give it.
int32_t current_database_value();
bool stvs_enable();
bool stvs_disable();

// Creates the ":"-separated folders of sub_path inside the host's chosen library location
// (an existing folder on the way is no error) and answers the final location; none on failure.
std::unique_ptr<host::file_location_record> create_library_subfolder(const std::string& sub_path);

}  // namespace Archi_frame
