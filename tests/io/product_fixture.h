// The file services' fixture with this test program's forwarders pointed at the host's table, for
// the product database's host operations. At the end no block of the add-on's may be left: the
// database, its streams and handles release all.
#pragma once
#include "io_fixture.h"

namespace iotest {

class host_test : public io_fixture {
 protected:
  void SetUp() override { connect_forwarders(); }
};

}  // namespace iotest
