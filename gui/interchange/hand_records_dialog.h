#pragma once
// The "Deals" dialog of the event details screen: one row per session with the
// name of its hand-record file. "Import Deal" copies a dealer's file into the
// deals folder, "Print Deal" shows the diagrams, "Analyse" solves the deals
// double dummy on worker threads while the dialog stays in use, and "OK"
// stores the names on every record of the event.

#include "interchange/double_dummy.h"

#include <QDialog>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

class HandRecordsDialog : public QDialog {
    Q_OBJECT
public:
    HandRecordsDialog(Navigator& navigator, QWidget* parent = nullptr);
    ~HandRecordsDialog() override;

    // The "Deal" column as it stands (Windows-1252 names).
    std::vector<std::string> rows() const;
    bool analysing() const { return m_analysis.valid(); }

    // The file types of the chooser, in the order of the stored optType.
    enum FileType { Pbn = 0, Dup = 1, Dlm = 2, Bri = 3 };

public slots:
    void done(int result) override;

private:
    void build();
    int selectedRow() const;
    std::string rowName(int row) const;
    std::filesystem::path folder() const;

    void importDeal();
    void deleteDeal();
    void printDeal();
    void analyse();
    void cancelAnalysis();
    void pollAnalysis();
    void finishAnalysis();
    void ok();
    void showRunning(bool running);
    void report(const Error& error, const char* procedure);

    // Written by the solver's threads, read by the dialog's timer.
    struct Progress {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> cancel{false};
    };

    Navigator& m_nav;
    QTreeWidget* m_list = nullptr;
    QButtonGroup* m_types = nullptr;
    QPushButton* m_analyse = nullptr;
    QPushButton* m_cancelAnalysis = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;

    std::shared_ptr<Progress> m_progress;
    std::future<interchange::AnalyseOutcome> m_analysis;
    std::string m_analysedName;
};

} // namespace dormica::gui
