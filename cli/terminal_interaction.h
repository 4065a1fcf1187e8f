#pragma once
// Questions from core asked on the terminal. With --yes every question is
// answered Yes; without a terminal each takes its default button.

#include "shell/user_interaction.h"

namespace dormica::cli {

class TerminalInteraction : public shell::UserInteraction {
public:
    explicit TerminalInteraction(bool assumeYes);
    shell::Answer ask(const shell::Question& question) override;
    void inform(std::string_view text) override;
    void warn(std::string_view text) override;
    void error(std::string_view text) override;

private:
    bool m_assumeYes;
    bool m_interactive;
};

} // namespace dormica::cli
