#pragma once
// Runs a program with fixed arguments (no shell) and waits for it.
#include <string>
#include <vector>

namespace ContentGen {

// True when the program ran and exited with status 0; otherwise `error` says why.
bool RunProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace ContentGen
