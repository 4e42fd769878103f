// The elements the host observes, read once for one callback and kept up to date by the attach
// calls made through it, so a command that observes many elements costs one listing instead of
// one per element. Valid only while no one else attaches or detaches observers: it lives for
// one command or one notification batch.
#pragma once
#include "framework/base/guid_set.h"

namespace Archi_frame {
class Archi_element;
}

class observed_cache {
 public:
  // Lists the observed elements on first use; a refused listing counts as none observed.
  bool contains(const host::guid& element);
  // Attaches the element's observer unless it is observed already; false when the host refuses.
  bool observe(const Archi_frame::Archi_element& element);

 private:
  void load();

  bool loaded_ = false;
  guid_set observed_;
};
