// Observation: the transcript, the problems, and the add-on's strings as the host shows them.
#include <algorithm>

#include "hostsim/dialogs/uc.h"
#include "hostsim/core/cp1252.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/resources.h"

namespace hostsim {

void Host::say(std::string kind, std::string text) {
  transcript_.push_back({std::move(kind), std::move(text)});
}

// Searches the text alone and also "kind: text", so "undo: open" finds an entry of kind undo whose
// text starts with open.
bool Host::transcript_contains(std::string_view text) const {
  return std::any_of(transcript_.begin(), transcript_.end(), [&](auto& e) {
    return e.text.find(text) != std::string::npos ||
           (e.kind + ": " + e.text).find(text) != std::string::npos;
  });
}

// Joins the host's own problems, the bad releases not yet taken and those of uc. It changes
// nothing, so it can be called repeatedly.
std::vector<std::string> Host::problems() const {
  auto out = problems_;
  auto bad = memory::bad_releases();
  // The memory library keeps its whole list, so an index marks what take_problems has handed out.
  for (std::size_t i = bad_releases_taken_; i < bad.size(); ++i) out.push_back(bad[i]);
  for (auto& p : uc::problems()) out.push_back(p);
  return out;
}

std::vector<std::string> Host::take_problems() {
  // Gathered before the sources are cleared below; a second call right after answers an empty
  // list.
  auto out = problems();
  problems_.clear();
  uc::forget_problems();
  bad_releases_taken_ = memory::bad_releases().size();
  return out;
}

std::vector<std::string> Host::read_strings(int16_t list) const {
  std::vector<std::string> out;
  // Reads from the add-on's module, whichever module is active. A missing list gives no strings,
  // the same as an empty one.
  if (auto* e = resources::find(addon_module_, host::resource_string_list, list))
    for (auto& s : resources::string_items(*e)) out.push_back(cp1252::to_utf8(s));
  return out;
}

}  // namespace hostsim
