#pragma once
// Answers core's questions from a script and records everything said.

#include "shell/user_interaction.h"

#include <deque>
#include <string>
#include <vector>

namespace dormica::test {

class ScriptedInteraction : public shell::UserInteraction {
public:
    // Answers given in order; when the script runs out, each question takes its default.
    std::deque<shell::Answer> answers;
    std::vector<std::string> questions, informed, warned, errors;

    shell::Answer ask(const shell::Question& q) override;
    void inform(std::string_view text) override { informed.emplace_back(text); }
    void warn(std::string_view text) override { warned.emplace_back(text); }
    void error(std::string_view text) override { errors.emplace_back(text); }

    std::vector<shell::Answer> defaults;  // the default button of each question asked
};

} // namespace dormica::test
