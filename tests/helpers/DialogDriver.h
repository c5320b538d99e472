// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal dialogs that a command opens, one after another, the way a
// user would: by typing into them and pressing their buttons.
//
// Queue the answers, then click; each answer runs when the next dialog is on
// screen. A dialog left without an answer is closed after a few seconds and
// recorded as unexpected, so a failing test cannot hang.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

class DialogDriver : public QObject {
public:
    using Answer = std::function<void(QDialog*)>;

    DialogDriver() {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, &DialogDriver::check);
        poll.start();
    }

    void then(Answer answer) { answers.push_back(std::move(answer)); }

    // Types a path into a file dialog's name field and presses Return.
    void typePath(const QString& path) { answerFileDialog(path); }

    // Presses Return in a file dialog, taking the name it offers.
    void acceptOfferedName() { answerFileDialog(std::nullopt); }

    // Presses the dialog's Cancel button.
    void cancel() {
        then([this](QDialog* dialog) {
            seenTitles << dialog->windowTitle();
            const auto boxes = dialog->findChildren<QDialogButtonBox*>();
            if (boxes.isEmpty() || !boxes.first()->button(QDialogButtonBox::Cancel))
                return unexpected(dialog);
            boxes.first()->button(QDialogButtonBox::Cancel)->click();
        });
    }

    // Picks a destination in the print dialog's printer list, as a user
    // would, types the output file when one is given, and presses Print;
    // first, when given, runs before anything is picked.
    void choosePrinter(const QString& name, const QString& outputFile = QString(),
                       Answer first = {}) {
        then([this, name, outputFile, first](QDialog* dialog) {
            if (first)
                first(dialog);
            auto* print = qobject_cast<QPrintDialog*>(dialog);
            auto* printers = dialog->findChild<QComboBox*>("printers");
            const int index = printers ? printers->findText(name) : -1;
            if (!print || index < 0)
                return unexpected(dialog);
            printers->setCurrentIndex(index);
            if (!outputFile.isEmpty())
                dialog->findChild<QLineEdit*>("filename")->setText(outputFile);
            print->accept();
        });
    }

    // Reads a message box and presses OK.
    void readMessage() {
        then([this](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return unexpected(dialog);
            messages << box->text();
            messageLooks << QStringLiteral("%1|%2|%3")
                                .arg(box->windowTitle())
                                .arg(box->icon() == QMessageBox::NoIcon ? "no icon" : "icon")
                                .arg(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
    }

    bool done() const { return answers.empty(); }

    QStringList messages, messageLooks, seenNames, seenTitles, seenDirectories, seenFilters;
    QStringList unexpectedDialogs;
    QList<QFileDialog*> fileDialogs;

private:
    void check() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (answers.empty() || dialog->property(answeredMark).toBool()) {
            if (++waited > 300) {
                dialog->setProperty(answeredMark, true);
                unexpected(dialog);
                waited = 0;
            }
            return;
        }
        waited = 0;
        dialog->setProperty(answeredMark, true);
        // Answered from a timer of its own: an answer may open the next dialog
        // modally, and this poll must be free to see it.
        QTimer::singleShot(0, dialog,
                           [answer = std::move(answers.front()), dialog] { answer(dialog); });
        answers.pop_front();
    }

    // Records what a file dialog shows, types the path into its name field
    // (unless none is given) and presses Return.
    void answerFileDialog(std::optional<QString> path) {
        then([this, path](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            auto* edit = files ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!edit)
                return unexpected(dialog);
            fileDialogs << files;
            seenNames << edit->text();
            seenTitles << files->windowTitle();
            seenDirectories << files->directory().absolutePath();
            seenFilters << files->nameFilters().join(';');
            // Typing goes to the focused name field, as for a user.
            QApplication::setActiveWindow(files);
            edit->setFocus();
            if (path) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, *path);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    void unexpected(QDialog* dialog) {
        unexpectedDialogs << dialog->metaObject()->className();
        dialog->reject();
    }

    QTimer poll;
    std::deque<Answer> answers;
    static constexpr const char* answeredMark = "answeredByTest";
    int waited = 0;
};
