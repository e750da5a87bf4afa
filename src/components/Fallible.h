#pragma once

#include <utility>

#include <QString>

// A value or the text of the error that prevented it; errors travel as values, never as
// exceptions.
template <class T> struct Fallible
{
    T value{};
    QString error;

    static Fallible failure(QString message) { return Fallible{T{}, std::move(message)}; }
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};
