// What a test reads back from the transcript of a run through the simulated host.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "hostsim/dialogs/dg.h"
#include "hostsim/core/host.h"

namespace testkit {

// The transcript's lines of some kinds, as "kind: text", from entry `from` on.
inline std::vector<std::string> lines(const hostsim::Host& host, std::vector<std::string> kinds,
                                      std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < host.transcript().size(); ++i) {
    const auto& e = host.transcript()[i];
    if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end())
      out.push_back(e.kind + ": " + e.text);
  }
  return out;
}

// The details text of the last internal-error dialog, "" when none was shown.
inline std::string shown_details() {
  const auto& closed = hostsim::dg::closed();
  if (closed.empty()) return "";
  const auto& dialog = closed.back();
  if (dialog.title != "Veltrane Coverings - Internal Error" || dialog.items.size() != 5) return "";
  return dialog.items[4].text;
}

}  // namespace testkit
