// The add-on's built-in library: once the add-on registers it, the host reads folder resource
// 128 of the add-on's module and the FILE resources it lists, and offers their library parts
// (the project's own part format, hostsim/CONTRACT.md) in the loaded library. 'GLUI' (utility
// family) answers the identifier of the part a FILE resource holds.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/library/parameters.h"

namespace hostsim {
class Host;
}

namespace hostsim::builtin_library {

// "hide <parameter> while <switch> <value>": the part's parameter script as data.
struct hide_rule {
  std::string parameter;
  std::string while_parameter;
  double value = 0;
};

struct part_text {
  std::string document;  // Windows-1252
  std::string identifier;
  std::string subtype;
  parameter_list parameters;
  std::vector<hide_rule> hides;
};

// A part file; none, with the reason (naming its line), when it is not one.
std::optional<part_text> parse(std::string_view text, std::string& error);

struct file {
  std::string name;  // as folder 128 lists it
  int16_t resource = 0;
  std::string bytes;
  int32_t library_index = 0;  // the part's index in the loaded library; 0 for a script
  std::vector<hide_rule> hides;
};

// The files of the registered built-in library, in folder order.
const std::vector<file>& files();
// The library index of the part a FILE resource holds; 0 when none.
int32_t part_of_resource(int16_t resource);
// The part of the object type registered with that signature; 0 when none.
int32_t part_of_object_type(uint32_t signature);

// Reads the folder and its files from the module; each file that cannot be read is a problem
// of the host's.
void load(Host& host, int32_t module);

// A fresh host: no built-in library; installs 'GLUI'.
void install(Host& host);

}  // namespace hostsim::builtin_library
