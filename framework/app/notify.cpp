/*
 * Shows the host's alert boxes through DGAlert. A notice keeps a kind and a title, which show and
 * confirm combine with the text they are given, while show_alert takes everything from its
 * arguments and ignores both fields. The message, warning and error classes fix the kind at
 * construction and pass show on to the base.
 */
#include "framework/app/notify.h"

#include <utility>

#include "framework/base/trim.h"
#include "host/lib/dg.h"

namespace Archi_frame {
namespace {

// A button or small text that trims to nothing is not shown at all.
const char* shown_or_null(const std::string& text) {
  // The pointer returned leads into the caller's string, so that string must outlive the host
  // call. The text goes out untrimmed; trimming decides only whether it is shown.
  return trim(text, false).empty() ? nullptr : text.c_str();
}

}  // namespace

Archi_notify::Archi_notify(int16_t kind, std::string title)
    : kind_(kind), title_(std::move(title)) {}
Archi_notify::~Archi_notify() = default;

std::string Archi_notify::name() const { return "Notify"; }

int32_t Archi_notify::show(std::string text) {
  return DGAlert(kind_, title_.c_str(), text.c_str(), nullptr, "OK", nullptr, nullptr);
}

int32_t Archi_notify::show_alert(int16_t kind, std::string title, std::string message,
                                 std::string button1, std::string button2, std::string button3) {
  return DGAlert(kind, title.c_str(), message.c_str(), nullptr, shown_or_null(button1),
                 shown_or_null(button2), shown_or_null(button3));
}

bool Archi_notify::confirm(std::string text) {
  // OK is the first button and answers 1; Cancel, or any other answer, counts as a refusal.
  return DGAlert(kind_, title_.c_str(), text.c_str(), nullptr, "OK", "Cancel", nullptr) == 1;
}

Archi_message::Archi_message(std::string title)
    : Archi_notify(DG_ALERT_INFORMATION, std::move(title)) {}
// The qualified call is needed: a plain show would dispatch back here and recurse without end.
int32_t Archi_message::show(std::string text) { return Archi_notify::show(std::move(text)); }
bool Archi_message::answer(int32_t) { return false; }

Archi_warning::Archi_warning(std::string title)
    : Archi_notify(DG_ALERT_WARNING, std::move(title)) {}
int32_t Archi_warning::show(std::string text) { return Archi_notify::show(std::move(text)); }
bool Archi_warning::answer(int32_t) { return false; }

Archi_error::Archi_error(std::string title) : Archi_notify(DG_ALERT_ERROR, std::move(title)) {}
int32_t Archi_error::show(std::string text) { return Archi_notify::show(std::move(text)); }
bool Archi_error::answer(int32_t) { return false; }

}  // namespace Archi_frame
