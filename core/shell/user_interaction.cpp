/*
 * Implements the Yes/No shorthand on top of the abstract ask, and assembles the standard error
 * line piece by piece from number, description, procedure and owner.
 */
#include "shell/user_interaction.h"

namespace dormica::shell {

bool UserInteraction::confirm(std::string text, Answer defaultButton, Icon icon)
{
    Question q;
    q.text = std::move(text);
    q.defaultButton = defaultButton;
    q.icon = icon;
    // Any answer but Yes, a No or a returned Cancel, counts as false.
    return ask(q) == Answer::Yes;
}

std::string errorText(int number, std::string_view description, std::string_view procedure,
                      std::string_view where, bool isForm)
{
    std::string s = "Error " + std::to_string(number) + " (";
    s += description;
    s += ") in procedure ";
    s += procedure;
    s += isForm ? " of Form " : " of Module ";
    s += where;
    return s;
}

} // namespace dormica::shell
