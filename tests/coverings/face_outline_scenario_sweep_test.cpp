// scenarios/wall_face.xml (an L, a T and a crossing wall traced through the wall faces' test
// module) played whole, then with each host call and each host allocation failing in turn:
// every run ends cleanly, with no handle left and no other host problem.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/scenario.h"

namespace {

namespace sc = hostsim::scenario;
const std::string module = ARCHI_WALL_FACE_MODULE;
constexpr int most_runs = 3000;

std::vector<sc::step> scenario_steps() {
  std::ifstream in(std::string(ARCHI_SOURCE_DIR) + "/scenarios/wall_face.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<sc::step> steps;
  std::string error;
  EXPECT_TRUE(sc::parse(text.str(), steps, error)) << error;
  return steps;
}

struct played {
  int result = 0;
  bool fired = true;
  std::vector<std::string> problems;  // failures other than the scenario's own checks
};

played play_with(std::vector<sc::step> steps, const std::map<std::string, std::string>& fault) {
  steps.insert(steps.begin(), sc::step{"fault", fault, 0});
  std::ostringstream out;
  played p;
  p.result = sc::play(module, steps, out);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("the fault never fired") != std::string::npos) p.fired = false;
    // A check the fault made fail names its line; a host problem does not.
    if (line.rfind("FAIL ", 0) == 0 && line.rfind("FAIL line ", 0) != 0) p.problems.push_back(line);
    // A load the fault refused is the host's answer, not a fault of the module.
    if (line.rfind("ERROR", 0) == 0 && line.find("<load>") == std::string::npos)
      p.problems.push_back(line);
  }
  return p;
}

TEST(face_outline_scenario_sweep, the_wall_faces_scenario_passes) {
  const std::vector<sc::step> steps = scenario_steps();
  std::ostringstream out;
  EXPECT_EQ(sc::play(module, steps, out), sc::passed) << out.str();
}

struct sweep_kind {
  const char* label;
  std::map<std::string, std::string> fault;
};

TEST(face_outline_scenario_sweep, each_host_call_then_each_allocation_failing_in_turn) {
  const std::vector<sc::step> steps = scenario_steps();
  const sweep_kind kinds[] = {
      {"host calls", {{"answer", "0x81060001"}}},
      {"allocations", {{"op", "allocation"}, {"kind", "out-of-memory"}}},
  };
  for (const sweep_kind& k : kinds) {
    SCOPED_TRACE(k.label);
    int n = 1;
    for (; n <= most_runs; ++n) {
      SCOPED_TRACE(n);
      auto fault = k.fault;
      fault["nth"] = std::to_string(n);
      const played p = play_with(steps, fault);
      if (!p.fired) break;
      EXPECT_THAT(p.problems, ::testing::IsEmpty());
    }
    EXPECT_GT(n, 20) << "the scenario reads more than that";
    EXPECT_LE(n, most_runs);
  }
}

}  // namespace
