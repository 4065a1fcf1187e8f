#pragma once
// Answers core's questions from a script and records everything said.

#include "shell/user_interaction.h"

#include <deque>
#include <functional>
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
    // Runs while a question is open, before it is answered (a screen test turns
    // the event loop there, as a message box would).
    std::function<void(const shell::Question&)> whileAsking;
};

} // namespace dormica::test
