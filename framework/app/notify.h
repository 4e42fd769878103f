// Notices and alerts: the host's alert box with a title, a message and up to three buttons, its
// icon chosen by the alert kind. A notice is a task, but is only ever made as a local object,
// shown and let go; it keeps no state between shows.
#pragma once
#include <cstdint>
#include <string>

#include "framework/app/pane.h"
#include "framework/app/task.h"

namespace Archi_frame {

class Archi_notify : public Archi_task, public Archi_pane {
 public:
  // Kind: -1 error, -2 warning, -3 information.
  Archi_notify(int16_t kind, std::string title);
  ~Archi_notify() override;

  std::string name() const override;
  // The text with the notice's kind and title and the one button "OK"; answers the button that
  // closed the alert.
  virtual int32_t show(std::string text);

  // An alert of its own kind, title and message; the small text and every button whose text is
  // blank (line feeds not counted as blanks) are left out, the rest go to the host as given.
  // Answers the button pressed, 1 for the first.
  int32_t show_alert(int16_t kind, std::string title, std::string message, std::string button1,
                     std::string button2, std::string button3);
  // "OK" and "Cancel" with the notice's kind and title; true for "OK".
  bool confirm(std::string text);

  int16_t kind() const { return kind_; }
  const std::string& title() const { return title_; }

 private:
  int16_t kind_;
  std::string title_;
};

class Archi_message : public Archi_notify {
 public:
  explicit Archi_message(std::string title);
  int32_t show(std::string text) override;
  virtual bool answer(int32_t value);
};

class Archi_warning : public Archi_notify {
 public:
  explicit Archi_warning(std::string title);
  int32_t show(std::string text) override;
  virtual bool answer(int32_t value);
};

class Archi_error : public Archi_notify {
 public:
  explicit Archi_error(std::string title);
  int32_t show(std::string text) override;
  virtual bool answer(int32_t value);
};

}  // namespace Archi_frame
