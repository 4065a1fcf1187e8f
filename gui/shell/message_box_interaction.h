#pragma once
// Core's questions and messages answered with message boxes.

#include "platform/result.h"
#include "shell/user_interaction.h"

#include <QString>

class QWidget;

namespace dormica::gui {

class MessageBoxInteraction : public shell::UserInteraction {
public:
    explicit MessageBoxInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    shell::Answer ask(const shell::Question& question) override;
    void inform(std::string_view text) override;
    void warn(std::string_view text) override;
    void error(std::string_view text) override;

private:
    QWidget* m_parent;
};

// A failure of a file or record step, in the standard error box: its own
// number when it has one, else the file-access number.
void reportFailure(shell::UserInteraction& ui, const Error& error, std::string_view procedure, std::string_view form);
// What EventStore::commit reports: a refused change (it carries no error number)
// as its message, a failed save in the standard error box.
void reportCommit(shell::UserInteraction& ui, const Error& error, std::string_view procedure, std::string_view form);

// Windows-1252 bytes from core to a QString and back.
QString fromCore(std::string_view cp1252);
std::string toCore(const QString& text);

} // namespace dormica::gui
