// The entry point of the host test programs. The driver keeps its state in globals, which outlive
// a test, so each test that a run selects gets a process of its own, as it does under ctest.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the tests of the filter in a copy of this process, with its standard output going to
// `output` when that is given; the copy's exit status, or a failure.
int RunInOwnProcess(const std::string& filter, int output = -1) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (output >= 0) dup2(output, STDOUT_FILENO);
    GTEST_FLAG_SET(filter, filter);
    std::exit(RUN_ALL_TESTS());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return EXIT_FAILURE;
  return WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE;
}

// The names of the selected tests, from what --gtest_list_tests prints: "Suite." lines, each
// followed by its tests indented by two blanks, either perhaps with a comment on its parameter.
std::vector<std::string> ListSelectedTests() {
  std::vector<std::string> names;
  FILE* listing = std::tmpfile();
  if (!listing) return names;
  GTEST_FLAG_SET(list_tests, true);
  const int status = RunInOwnProcess(GTEST_FLAG_GET(filter), fileno(listing));
  GTEST_FLAG_SET(list_tests, false);
  std::rewind(listing);
  std::string suite;
  char line[4096];
  while (status == EXIT_SUCCESS && std::fgets(line, sizeof line, listing)) {
    std::string text = line;
    text.erase(std::min(text.find('#'), text.find('\n')));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.starts_with("  ")) {
      names.push_back(suite + text.substr(2));
    } else if (!text.empty()) {
      suite = text;
    }
  }
  std::fclose(listing);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const std::vector<std::string> names = ListSelectedTests();
  if (names.size() <= 1) return RUN_ALL_TESTS();

  std::vector<std::string> failed;
  for (const std::string& name : names) {
    if (RunInOwnProcess(name) != EXIT_SUCCESS) failed.push_back(name);
  }
  std::printf("[==========] %zu tests, each in a process of its own\n", names.size());
  for (const std::string& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
  std::printf("[  PASSED  ] %zu of %zu\n", names.size() - failed.size(), names.size());
  if (!failed.empty()) std::printf("[  FAILED  ] %zu of %zu\n", failed.size(), names.size());
  return failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
