#pragma once

#include <functional>

#include <QDialog>

#include "platform/MessageService.h"

class DataFolders;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Data Folder": where Kivro keeps its lists, descriptions and caches: its own standard folder,
// one shared with a sibling product, or any other folder.
class DataFolderDialog : public QDialog
{
    Q_OBJECT

public:
    // Where this dialog's messages go; the program sets its own.
    MessageService* messages = &MessageService::instance();

    explicit DataFolderDialog(const DataFolders& folders, QWidget* parent = nullptr);

    // Selects the option whose folder this is, else "Other Folder:" with the folder in the box.
    void setDirectory(const QString& folder);
    // The chosen folder; empty when "Other Folder:" has an empty box or nothing is chosen.
    QString getDirectory() const;

    // The folder picker behind "Browse...", started in the box's folder; empty when cancelled.
    std::function<QString(const QString& start)> chooseFolder;

    QLabel* lblSelect = nullptr;
    QLabel* lblUnsure = nullptr;
    QRadioButton* rdbKivro = nullptr;
    QRadioButton* rdbFrondel = nullptr;
    QRadioButton* rdbQuillet = nullptr;
    QRadioButton* rdbOther = nullptr;
    QLineEdit* edtOther = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layoutControls();
    void updateOtherEnabled();

    QString kivroFolder_;
    QString frondelFolder_;
    QString quilletFolder_;
};
