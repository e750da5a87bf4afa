#pragma once

#include <QPlainTextEdit>

// The "Description:" box: a multi-line text of at most 255 characters with a changed flag that
// every edit sets and loading or storing clears. Leaving the box reports it, so the page can store
// what was typed.
class DescriptionBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int MaxLength = 255;

    explicit DescriptionBox(QWidget* parent = nullptr);

    void load(const QStringList& lines); // clears the changed flag
    QStringList lines() const;
    bool isChanged() const { return changed_; }
    void clearChanged() { changed_ = false; }

Q_SIGNALS:
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void limitLength();

    bool changed_ = false;
    bool loading_ = false;
};
