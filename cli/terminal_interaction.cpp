/*
 * Carries out core's questions and messages on the terminal, writing every prompt and message to
 * stderr so stdout keeps only command output. How a question is answered is fixed when the object
 * is built: --yes, no terminal on stdin, or an interactive prompt.
 */
#include "terminal_interaction.h"

#include "shell/cp1252.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace dormica::cli {

using shell::Answer;

// Whether stdin is a terminal is checked once here, not before each question.
TerminalInteraction::TerminalInteraction(bool assumeYes)
    : m_assumeYes(assumeYes), m_interactive(::isatty(STDIN_FILENO) != 0)
{
}

Answer TerminalInteraction::ask(const shell::Question& q)
{
    const std::string text = shell::toUtf8(q.text);
    if (m_assumeYes) {
        std::cerr << text << " [Yes]\n";
        return Answer::Yes;
    }
    auto name = [](Answer a) { return a == Answer::Yes ? "Yes" : a == Answer::No ? "No" : "Cancel"; };
    if (!m_interactive) {
        std::cerr << text << " [" << name(q.defaultButton) << "]\n";
        // Without a terminal the default answers; say how to answer otherwise,
        // or a script sees only the exit status.
        if (q.defaultButton != Answer::Yes)
            std::cerr << "There is no terminal to answer on: add --yes to answer Yes\n";
        return q.defaultButton;
    }
    while (true) {
        std::cerr << text << (q.withCancel ? " (y/n/c" : " (y/n") << ", default " << name(q.defaultButton) << ") ";
        std::string reply;
        // End of input and an empty reply both give the question's default button.
        if (!std::getline(std::cin, reply))
            return q.defaultButton;
        if (reply.empty())
            return q.defaultButton;
        // OR-ing 0x20 lower-cases an ASCII letter: 'Y' (0x59) becomes 'y' (0x79). Any other reply,
        // or 'c' when Cancel is not offered, asks again.
        const char c = static_cast<char>(reply[0] | 0x20);
        if (c == 'y')
            return Answer::Yes;
        if (c == 'n')
            return Answer::No;
        if (c == 'c' && q.withCancel)
            return Answer::Cancel;
    }
}

void TerminalInteraction::inform(std::string_view text) { std::cerr << shell::toUtf8(text) << '\n'; }
void TerminalInteraction::warn(std::string_view text) { std::cerr << "Warning: " << shell::toUtf8(text) << '\n'; }
void TerminalInteraction::error(std::string_view text) { std::cerr << shell::toUtf8(text) << '\n'; }

} // namespace dormica::cli
