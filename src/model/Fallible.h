#pragma once

#include <utility>

#include <QImage>
#include <QString>

// A value or the text of the error that prevented it. Adapters, decoders and composers answer
// with one: errors travel as values, never as exceptions, and the caller decides what to show.
template <class T> struct Fallible
{
    T value{};
    QString error;

    static Fallible success(T v) { return Fallible{std::move(v), QString()}; }
    static Fallible failure(QString message) { return Fallible{T{}, std::move(message)}; }
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// The outcome of an action that yields nothing but may fail.
template <> struct Fallible<void>
{
    QString error;

    static Fallible success() { return Fallible{}; }
    static Fallible failure(QString message) { return Fallible{std::move(message)}; }
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// A decoded picture and how far it was reduced while decoding (stored width / loaded width).
struct DecodedPicture
{
    QImage image;
    int reduction = 1;
};
