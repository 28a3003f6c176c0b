/*
 * Repeats an attempt with a later allocation failing each time, until the planned failure is no
 * longer reached. An attempt can run in a forked copy of the process, whose exit code carries the
 * answer back.
 */
#include "tests/support/firmware_test.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sanitizers exit with 1, so the answers keep clear of it.
constexpr int kExitFailed = 1;
constexpr int kExitYes = 100;
constexpr int kExitNo = 101;

// Says whether the attempt got as far as that allocation.
bool AttemptWithFailure(firmware::FailurePlan& failures, size_t nth,
                        const std::function<void()>& attempt) {
  SCOPED_TRACE("with allocation " + std::to_string(nth) + " failing");
  failures.FailNth(nth);
  attempt();
  failures.Clear();
  return failures.Fired();
}

}  // namespace

void FirmwareTest::FailEachAllocation(const std::function<void()>& attempt) {
  // If the attempt allocates 3 times, runs 1 to 3 meet their failure, run 4 does not, and the loop
  // stops with nth at 4.
  size_t nth = 1;
  while (AttemptWithFailure(Pool.Failures, nth, attempt) && !HasFailure()) ++nth;
  EXPECT_TRUE(nth > 1 || HasFailure()) << "the attempt allocates nothing";
}

void FirmwareTest::FailEachAllocationInOwnProcess(const std::function<void()>& attempt) {
  // A copy that fails also answers false, so nth stays at the allocation that broke it.
  size_t nth = 1;
  while (InOwnProcess([&] { return AttemptWithFailure(Pool.Failures, nth, attempt); })) ++nth;
  EXPECT_FALSE(HasFailure()) << "with allocation " << nth << " failing";
  EXPECT_TRUE(nth > 1 || HasFailure()) << "the attempt allocates nothing";
}

bool FirmwareTest::InOwnProcess(const std::function<bool()>& code) {
  // Otherwise the copy would inherit buffered output and print it again.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int answer = code() ? kExitYes : kExitNo;
    // Flushed by hand, because _exit skips that along with the exit handlers.
    std::fflush(nullptr);
    _exit(HasFailure() ? kExitFailed : answer);
  }
  int status = 0;
  const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
  const int answer = exited ? WEXITSTATUS(status) : kExitFailed;
  EXPECT_TRUE(answer == kExitYes || answer == kExitNo) << "the copy of the process failed";
  return answer == kExitYes;
}

LeakCheck::~LeakCheck() {
  EXPECT_LE(Machine_.Pool.LiveBlocks(), Blocks_) << "pool blocks were leaked";
  EXPECT_LE(Machine_.Events.LiveEvents(), Events_) << "events were left open";
}
