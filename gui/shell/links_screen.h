#pragma once

#include "gui/shell/screen.h"

#include "shell/pair_map.h"

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// "Line Movement Between Sessions": the links of each session step of a
// multi-session event. Checking, saving, the listing and the names carried
// forward are core's.
class LinksScreen : public Screen {
    Q_OBJECT
public:
    explicit LinksScreen(Navigator& navigator);

private:
    void build();
    void sessionChosen();
    void lineClicked(QListWidget* lines, QComboBox* low, QComboBox* high);
    void addLine();
    void showLinks();
    void linkClicked();
    void sortBy(int column);
    void save();
    void print();
    void back();

    int session() const;

    Navigator& m_nav;
    std::vector<shell::SessionLine> m_fromLines, m_toLines;
    std::vector<shell::LinkEntry> m_links;
    int m_sortColumn = -1;
    bool m_sortAscending = false;

    QListWidget *m_sessions = nullptr, *m_from = nullptr, *m_to = nullptr;
    QLabel* m_toSession = nullptr;
    QComboBox *m_fromLow = nullptr, *m_fromHigh = nullptr, *m_toLow = nullptr, *m_toHigh = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace dormica::gui
