#pragma once
// How core reaches the user. The GUI answers with message boxes, the command
// line with flags or standard input, tests with scripted answers. Texts are
// Windows-1252, as everywhere in core.

#include "platform/result.h"

#include <string>
#include <string_view>

namespace dormica::shell {

enum class Answer { Yes, No, Cancel };
enum class Icon { None, Question, Information, Warning, Critical };

struct Question {
    std::string text;
    std::string title;
    bool withCancel = false;          // Yes/No/Cancel instead of Yes/No
    Answer defaultButton = Answer::No;  // questions that change or discard data default to No
    Icon icon = Icon::Question;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    virtual Answer ask(const Question& question) = 0;
    virtual void inform(std::string_view text) = 0;
    virtual void warn(std::string_view text) = 0;
    // An error box: the standard error text or a message of the same weight.
    virtual void error(std::string_view text) = 0;

    // Shorthand for a Yes/No question.
    bool confirm(std::string text, Answer defaultButton = Answer::No, Icon icon = Icon::Question);
};

// The numbers of the standard error text (platform/result.h), here where the
// text is made.
using dormica::ErrorNumber;
using dormica::numberOf;

// The standard error text: "Error " + number + " (" + description + ") in procedure "
// + procedure + " of Form " + screen, or " of Module " + module for code that is not
// a screen's.
std::string errorText(int number, std::string_view description, std::string_view procedure,
                      std::string_view where, bool isForm);
inline std::string errorText(ErrorNumber number, std::string_view description, std::string_view procedure,
                             std::string_view where, bool isForm)
{
    return errorText(numberOf(number), description, procedure, where, isForm);
}

// Answers every question with its default button; information is dropped.
// Used where nobody can be asked.
class SilentInteraction : public UserInteraction {
public:
    Answer ask(const Question& q) override { return q.defaultButton; }
    void inform(std::string_view) override {}
    void warn(std::string_view) override {}
    void error(std::string_view) override {}
};

} // namespace dormica::shell
