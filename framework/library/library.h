// The library cursor over the host's loaded library parts.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "framework/elements/database.h"
#include "framework/library/libpart_definition.h"

namespace Archi_frame {

class Archi_library : public Archi_database {
 public:
  explicit Archi_library(Archi_project* project) : Archi_database(project) {}
  Archi_library() = default;
  ~Archi_library() override;

  // Library parts are not walked yet.
  bool first() override { return false; }
  bool last() override { return false; }
  bool next() override { return false; }
  bool previous() override { return false; }

  // The part with this file or document name, or null. Parts are not looked up in the host yet.
  virtual std::unique_ptr<Archi_libpart_definition> definition_by_file(std::u16string_view name);

 private:
  std::u16string name_pattern_;  // the filter's text
};

// Wide text as narrow text in the host's ANSI code page.
std::string narrow_string(std::u16string_view text);

}  // namespace Archi_frame
