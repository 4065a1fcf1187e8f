/*
 * Records each question and its default and runs whileAsking, then pops the next scripted answer
 * or, with none left, returns the default.
 */
#include "support/scripted_interaction.h"

namespace dormica::test {

shell::Answer ScriptedInteraction::ask(const shell::Question& q)
{
    questions.push_back(q.text);
    defaults.push_back(q.defaultButton);
    if (whileAsking)
        whileAsking(q);
    if (answers.empty())
        return q.defaultButton;
    const auto a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace dormica::test
