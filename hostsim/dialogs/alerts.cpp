// DGResAlert and DGResAlertParam: the alert of the active resource module, its "%s" filled in,
// answered and shown as DGAlert's are, with the resource's id in the transcript line.
#include "hostsim/dialogs/alerts.h"

#include <cstring>

#include "host/lib/dg.h"
#include "hostsim/dialogs/manager.h"
#include "hostsim/core/library_call.h"
#include "hostsim/core/resources.h"

namespace hostsim::alerts {

// Walks the zero-ended texts after the two kind bytes. With texts "A", "B" and "OK" the entry is 9
// bytes long and the position moves 2, 4, 6, 9, which ends the loop.
std::optional<resource_alert> read(const host::resource_entry& entry) {
  if (!entry.data || entry.size < 2) return std::nullopt;
  resource_alert a;
  std::memcpy(&a.kind, entry.data, sizeof a.kind);
  std::vector<std::string> texts;
  std::size_t at = 2;
  while (at < entry.size) {
    const void* end = std::memchr(entry.data + at, 0, entry.size - at);
    // A last text without its zero byte rejects the whole entry, so no text can run past the data.
    if (!end) return std::nullopt;
    const std::size_t n = std::size_t(static_cast<const unsigned char*>(end) - (entry.data + at));
    texts.emplace_back(reinterpret_cast<const char*>(entry.data + at), n);
    // Stepping over the zero byte also keeps empty texts in the list, so an empty title still
    // holds its place before the text.
    at += n + 1;
  }
  // The lower bound makes the two indexed reads and the start of the button range below valid.
  if (texts.size() < 2 || texts.size() > 5) return std::nullopt;
  a.title = texts[0];
  a.text = texts[1];
  a.buttons.assign(texts.begin() + 2, texts.end());
  return a;
}

// Makes one pass from left to right and never rescans what it inserted, so a "%s" inside the
// parameter stays as it is. "a%sb%" with "X" gives "aXb%": a lone percent sign is copied.
std::string with_parameter(const std::string& text, const std::string& parameter) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += parameter;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// An absent resource and one that read() rejects end the same way, with a logged error and the
// answer 0.
int16_t show(int16_t resource_id, const char* param) {
  const host::resource_entry* entry = resources::find_active(host::resource_alert, resource_id);
  std::optional<resource_alert> a = entry ? read(*entry) : std::nullopt;
  if (!a) {
    dg::detail::error("no alert resource " + std::to_string(resource_id));
    return 0;
  }
  // A null parameter becomes an empty text, so DGResAlert's alerts lose their "%s" marks instead
  // of showing them.
  const std::string p = param ? param : "";
  return dg::detail::answer_alert(a->kind, with_parameter(a->title, p), with_parameter(a->text, p),
                                  std::nullopt, a->buttons, std::to_string(resource_id) + " ");
}

}  // namespace
}  // namespace hostsim::alerts

int16_t DGResAlert(int16_t resource_id) {
  // Logging precedes the failure test, so a call made to fail is logged too.
  hostsim::dg::detail::log_call("DGResAlert", resource_id);
  hostsim::library_call call("DGResAlert", resource_id);
  if (call.failed()) return 0;
  return hostsim::alerts::show(resource_id, nullptr);
}

int16_t DGResAlertParam(int16_t resource_id, const char* param1, const char* param2,
                        const char* param3, const char* param4) {
  hostsim::dg::detail::log_call("DGResAlertParam", resource_id, param1, param2, param3, param4);
  hostsim::library_call call("DGResAlertParam", resource_id, param1, param2, param3, param4);
  if (call.failed()) return 0;
  return hostsim::alerts::show(resource_id, param1);
}
