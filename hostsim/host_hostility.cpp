// Hostility: absent slots, faults answered instead of the host's work, processor faults.
#include <cstdio>
#include <stdexcept>

#include "hostsim/dispatch.h"
#include "hostsim/host.h"
#include "hostsim/windows.h"

namespace hostsim {

// Slot 0 stands for an unknown name, so a misspelt operation throws instead of clearing an entry.
// The other slots stay as they are.
void Host::make_absent(std::string_view op) {
  if (handle_) throw std::logic_error("make_absent after load: the add-on has its table already");
  int32_t s = host::slot_of(op);
  if (!s) throw std::invalid_argument("no such operation: " + std::string(op));
  table_[s] = nullptr;
}

// An empty op fits every operation. A code is checked against the family only when an operation is
// named; without one, it is left to match_fault to compare it with each call's code.
void Host::inject(fault f) {
  if (!f.op.empty()) {
    int32_t s = host::slot_of(f.op);
    if (!s) throw std::invalid_argument("no such operation: " + f.op);
    if (f.code && !is_family(s))
      throw std::invalid_argument(f.op + " takes no four-character code");
  }
  faults_.push_back({std::move(f)});
}

void Host::clear_faults() { faults_.clear(); }

void Host::set_family_handler(std::string_view family, host::fourcc code, family_handler handler) {
  int32_t s = host::slot_of(family);
  if (!is_family(s))
    throw std::invalid_argument("not a four-character-code family: " + std::string(family));
  // Keyed by slot and code together: a second handler for the same pair replaces the first.
  family_handlers_[{s, code}] = std::move(handler);
}

void Host::raise_processor_fault(processor_fault f) {
  if (!f.op.empty()) {
    int32_t s = host::slot_of(f.op);
    if (!s) throw std::invalid_argument("no such operation: " + f.op);
    if (f.code && !is_family(s))
      throw std::invalid_argument(f.op + " takes no four-character code");
  }
  // Only one processor fault waits at a time; a new one replaces one not yet taken.
  processor_fault_ = std::move(f);
}

std::optional<processor_fault> Host::take_processor_fault(int32_t s,
                                                          std::optional<host::fourcc> code) {
  // Outside a callback the fault keeps waiting, even if the operation fits.
  if (!processor_fault_ || !in_callback_) return std::nullopt;
  const auto& f = *processor_fault_;
  if (!f.op.empty() && host::slot_of(f.op) != s) return std::nullopt;
  if (f.code && f.code != code) return std::nullopt;
  auto taken = std::move(processor_fault_);
  // Moving from an optional leaves it engaged; without the reset the next call would find a fault
  // here again.
  processor_fault_.reset();
  return taken;
}

// A plain call of the translator from inside the operation: its exception unwinds from here back
// into the add-on, as a translated fault would on the platform.
void Host::raise(const processor_fault& f, int32_t s) {
  // Ten characters and the closing zero fit: "0x" and eight digits.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", f.fault_code);
  say("fault", std::string("processor fault ") + code + " in " + std::string(host::op_names[s]));
  if (auto translator = windows::installed_translator()) translator(f.fault_code, nullptr);
  // Reached when no translator is installed or when the translator returns without throwing.
  throw unhandled_processor_fault{f.fault_code};
}

// Every matching fault counts the call; the first that fires answers.
const fault* Host::match_fault(int32_t s, std::optional<host::fourcc> code) {
  // The result points into faults_, so clear_faults makes it invalid.
  const fault* fired = nullptr;
  for (auto& a : faults_) {
    if (a.spent) continue;
    if (!a.f.op.empty() && host::slot_of(a.f.op) != s) continue;
    if (a.f.code && a.f.code != code) continue;
    ++a.seen;
    // With nth 3 the first two matching calls pass and the third fires and spends the fault; with
    // nth 0 every matching call fires. Two faults with nth 1 that fit the same call are both spent
    // by it, though only the earlier one answers.
    if (a.f.nth && a.seen != a.f.nth) continue;
    if (a.f.nth) a.spent = true;
    if (!fired) fired = &a.f;
  }
  return fired;
}

}  // namespace hostsim
