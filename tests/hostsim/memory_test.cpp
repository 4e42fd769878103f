// The host's memory accounting: leaks found at unload, bad releases, allocation faults.
#include <gmock/gmock.h>

#include "host/codes.h"
#include "host/lib/memory.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Checks the host's memory accounting by constructing a hostsim::Host, calling the allocation and
// release functions as an add-on would, and then reading host.problems(), hostsim::memory::live()
// or BMError(). Leaks are found by host.unload(), so the leak tests load the add-on module first,
// while bad releases and refused arguments are reported without a load. Problems gather in call
// order, which is why the lists are matched with ElementsAre. The fault tests arm a failure first
// and then make the allocation it is meant to hit.
struct leak_case {
  const char* name;
  void (*allocate)();
  const char* expected;
};

// The 2 in the pointer row is the clearing flag, not a count, so the report says 8 bytes and not
// 16.
const leak_case leak_cases[] = {
    {"handle", [] { BMAllocateHandle(16, 0, 0); }, "leak: handle of 16 bytes"},
    {"pointer", [] { BMAllocatePtr(8, 2, 0); }, "leak: pointer of 8 bytes"},
    {"object", [] { HostMemAllocate(40); }, "leak: object of 40 bytes"},
};

TEST(hostsim_memory, add_on_block_alive_after_unload_is_a_leak) {
  for (auto& c : leak_cases) {
    SCOPED_TRACE(c.name);
    // A new host for each row keeps the earlier rows' leaks out of the list, so exactly one
    // problem must be found.
    hostsim::Host host;
    ASSERT_TRUE(host.load(testkit::addon_module)) << host.load_error();
    c.allocate();
    host.unload();
    EXPECT_THAT(host.problems(), ElementsAre(HasSubstr(c.expected)));
  }
}

TEST(hostsim_memory, released_and_host_owned_blocks_are_no_leak) {
  hostsim::Host host;
  ASSERT_TRUE(host.load(testkit::addon_module));
  HostHandle h = BMAllocateHandle(16, 0, 0);
  HostHandle copy = nullptr;
  ASSERT_EQ(BMHandleToHandle(h, &copy), 0);
  BMKillHandle(&h);
  // The copy is a block of its own and needs its own release. Were it the same block as h, this
  // second kill would be reported as not live.
  BMKillHandle(&copy);
  {
    // Blocks made while the guard lives count as the host's. The same call outside this scope
    // would be a leak at unload, as the handle row of the table shows.
    hostsim::memory::host_side guard;
    BMAllocateHandle(32, 0, 0);  // the host's own, freed by the next reset
  }
  host.unload();
  EXPECT_THAT(host.problems(), IsEmpty());
}

TEST(hostsim_memory, double_and_foreign_releases_are_reported) {
  hostsim::Host host;
  HostPtr p = BMAllocatePtr(8, 0, 0);
  // BMKillPtr sets the variable it is given to null, so a second variable has to keep the address
  // for the double release.
  HostPtr again = p;
  BMKillPtr(&p);
  EXPECT_EQ(p, nullptr);
  BMKillPtr(&again);
  void* o = HostMemAllocate(4);
  // The object is released twice through the same variable, as HostMemFree takes the pointer by
  // value and leaves o unchanged.
  HostMemFree(o);
  HostMemFree(o);
  HostHandle h = BMAllocateHandle(4, 0, 0);
  HostPtr as_pointer = reinterpret_cast<HostPtr>(h);  // a handle released as a pointer
  // The block is live, but as a handle. Release looks for a live block of its own kind, so the
  // report speaks of a pointer.
  BMKillPtr(&as_pointer);
  EXPECT_THAT(host.problems(), ElementsAre(HasSubstr("release of a pointer that is not live"),
                                           HasSubstr("release of a object that is not live"),
                                           HasSubstr("release of a pointer that is not live")));
  // The mistaken release went through another variable and did not free the block, so the handle
  // is still there to be killed.
  BMKillHandle(&h);
}

// An access locks with 1 and frees with 3, reserved 0; anything else is a mistaken call.
TEST(hostsim_memory, handle_states_other_than_lock_and_unlock_are_refused) {
  hostsim::Host host;
  HostHandle h = BMAllocateHandle(4, 0, 0);
  EXPECT_EQ(BMModifyHandleState(h, 1, 0), 0);
  EXPECT_EQ(BMModifyHandleState(h, 3, 0), 0);
  EXPECT_THAT(host.problems(), IsEmpty());
  // The two refusals vary one argument at a time: first an unknown state with a good reserved
  // value, then a known state with a bad one.
  EXPECT_EQ(BMModifyHandleState(h, 4, 0), host::err_bad_parameter);
  EXPECT_EQ(BMModifyHandleState(h, 1, 1), host::err_bad_parameter);
  EXPECT_THAT(host.problems(), ElementsAre(HasSubstr("handle state 4 (reserved 0)"),
                                           HasSubstr("handle state 1 (reserved 1)")));
  BMKillHandle(&h);
}

// An allocation clears its bytes with flag 2 and takes reserved 0; anything else is a mistaken
// call.
TEST(hostsim_memory, allocation_flags_and_reserved_values_it_does_not_know_are_refused) {
  hostsim::Host host;
  HostHandle h = BMAllocateHandle(4, 2, 0);
  ASSERT_NE(h, nullptr);
  // Flags 0 are accepted as well as 2. The handle now has 8 bytes, the size that must survive the
  // refused call below.
  EXPECT_NE(BMReallocHandle(h, 8, 0, 0), nullptr);
  HostPtr p = BMAllocatePtr(4, 2, 0);
  EXPECT_THAT(host.problems(), IsEmpty());
  EXPECT_EQ(BMAllocateHandle(4, 1, 0), nullptr);
  // Read straight after the refusal, since a later successful allocation sets the last error back
  // to 0.
  EXPECT_EQ(BMError(), host::err_bad_parameter);
  // Flag 2 is valid here, so the reserved 1 alone causes the refusal.
  EXPECT_EQ(BMReallocHandle(h, 16, 2, 1), nullptr);
  EXPECT_EQ(BMGetHandleSize(h), 8) << "a refused reallocation leaves the handle as it was";
  EXPECT_EQ(BMAllocatePtr(4, 0, 3), nullptr);
  EXPECT_THAT(host.problems(), ElementsAre(HasSubstr("BMAllocateHandle flags 1 (reserved 0)"),
                                           HasSubstr("BMReallocHandle flags 2 (reserved 1)"),
                                           HasSubstr("BMAllocatePtr flags 0 (reserved 3)")));
  BMKillHandle(&h);
  BMKillPtr(&p);
}

TEST(hostsim_memory, frees_after_the_manager_ended_are_legal) {
  hostsim::Host host;
  MemoryManagerStart(64);
  EXPECT_TRUE(hostsim::memory::manager_started());
  EXPECT_EQ(hostsim::memory::manager_start_value(), 64);
  // Allocated between start and end but freed after the end, which must neither be reported nor
  // leave the block in the live list.
  void* task = HostMemAllocate(24);
  MemoryManagerEnd();
  HostMemFree(task);
  EXPECT_THAT(host.problems(), IsEmpty());
  EXPECT_THAT(hostsim::memory::live(), IsEmpty());
}

TEST(hostsim_memory, injected_allocation_failure) {
  hostsim::Host host;
  // The count starts at this call: with 2, the next allocation succeeds and the one after it
  // throws.
  hostsim::memory::fail_allocation(2);
  void* first = HostMemAllocate(8);
  EXPECT_THROW(HostMemAllocate(8), host::out_of_memory);
  try {
    hostsim::memory::fail_allocation(1);
    HostMemAllocate(8);
    FAIL() << "no exception";
  } catch (const std::bad_alloc& e) {  // the add-on catches it as a standard exception
    EXPECT_STREQ(e.what(), "Host memory manager: out of memory.");
  }
  // The same counter reaches handle allocations, which answer with null and an error code where
  // HostMemAllocate throws.
  hostsim::memory::fail_allocation(1);
  EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr);
  EXPECT_EQ(BMError(), host::err_memory_full);
  HostHandle h = BMAllocateHandle(8, 2, 0);  // only the chosen allocation fails
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(BMError(), 0);
  // Index 7 is the last of the 8 bytes, so clearing with flag 2 must reach the end of the block.
  EXPECT_EQ((*h)[7], 0);
  BMKillHandle(&h);
  HostMemFree(first);
}

// A failed allocation leaves the code its fault answers with; one that fails as memory running
// out leaves memory full, whatever code its fault names.
TEST(hostsim_memory, a_failed_allocation_leaves_its_fault_s_code_as_the_last_error) {
  hostsim::Host host;
  const struct {
    hostsim::fault_answer kind;
    int32_t answer;
    int32_t last_error;
  } cases[] = {{hostsim::fault_answer::code, host::err_generic, host::err_generic},
               {hostsim::fault_answer::code, host::err_bad_parameter, host::err_bad_parameter},
               {hostsim::fault_answer::out_of_memory, host::err_generic, host::err_memory_full}};
  for (const auto& c : cases) {
    // Armed anew in each pass and used up by the one allocation that follows. The third row names
    // err_generic, yet BMError must give err_memory_full.
    hostsim::faults::arm(
        {std::string(hostsim::allocation_calls), std::nullopt, 1, c.answer, c.kind});
    EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr);
    EXPECT_EQ(BMError(), c.last_error) << c.answer;
  }
  // None of the three failed calls may have left a block in the accounting.
  EXPECT_THAT(hostsim::memory::live(), IsEmpty());
}

TEST(hostsim_memory, a_fresh_host_forgets_earlier_blocks) {
  // The block is deliberately left unreleased: constructing the Host must empty the live list and
  // set the allocation count back to 0.
  HostMemAllocate(8);  // before any host
  hostsim::Host host;
  EXPECT_THAT(hostsim::memory::live(), IsEmpty());
  EXPECT_EQ(hostsim::memory::allocation_count(), 0u);
}

}  // namespace
