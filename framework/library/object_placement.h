// The object tool's default settings kept aside while something else is made the default: read
// when the keeper is made, put back and released by restore().
#pragma once
#include "host/element_records.h"

namespace Archi_frame {

class Archi_defaults_keeper {
 public:
  // Reads the object tool's defaults (type 6).
  Archi_defaults_keeper();
  // Calls the host only while an exception unwinds: then it restores what restore() would.
  ~Archi_defaults_keeper();
  Archi_defaults_keeper(const Archi_defaults_keeper&) = delete;
  Archi_defaults_keeper& operator=(const Archi_defaults_keeper&) = delete;

  // When saved, makes them the tool's defaults again; the memo is released either way. Once.
  void restore();
  bool saved() const { return saved_; }

 private:
  bool saved_;
  bool done_ = false;
  int unwinding_;
  host::element_record record_;
  host::element_memo_record memo_;
};

}  // namespace Archi_frame
