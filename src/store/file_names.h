#pragma once

#include <QByteArray>
#include <QString>

namespace rtu {

// File and folder names are the bytes the file system gives: a name read
// from a folder or from the environment is kept as those bytes and reaches
// every system call unchanged. A name the program spells as text (its own
// file names, all ASCII, or a path a caller gives as text) goes out as UTF-8.
QByteArray nativeName(const QString& name);

// A name or path as a message shows it: its UTF-8 characters as they are,
// and every byte that belongs to no UTF-8 character, or is an ASCII control
// character, as "\xHH" (upper-case hex), so that no two names look alike
// and none breaks a message's lines.
QString displayName(const QByteArray& name);

// `folder` and `name` joined by one "/" (a "/" that ends `folder` is kept).
QByteArray joinedPath(const QByteArray& folder, const QByteArray& name);

// The ASCII upper-case letters of `name` as lower-case; every other byte as
// it is (names are matched without regard to ASCII letter case).
QByteArray foldedName(const QByteArray& name);

}  // namespace rtu
