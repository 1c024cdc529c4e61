#pragma once

// Entries that are no file, made where a stored file is named (a folder,
// a pipe, a socket, links that lead to no file), and how an entry stands,
// looked at without opening it (a pipe would block a read).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace rtu::test {

inline bool makeFolderHoldingAFile(const QString& path) {
  QFile inner(QDir(path).filePath("inner"));
  return QDir().mkpath(path) && inner.open(QIODevice::WriteOnly) && inner.write("inner") == 5;
}

inline bool makePipe(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// A socket's entry, which stays when the socket is closed.
inline bool makeSocket(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::copy(bytes.begin(), bytes.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

inline bool makeLinkLeadingNowhere(const QString& path) { return QFile::link(path + ".gone", path); }

struct NoFileEntry {
  const char* what;
  std::function<bool(const QString& path)> make;
};

// Every kind, the entries it makes beside `path` (a link's folder) named
// after it.
inline std::vector<NoFileEntry> entriesThatAreNoFile() {
  return {
      {"a folder holding a file", makeFolderHoldingAFile},
      {"an empty folder", [](const QString& path) { return QDir().mkpath(path); }},
      {"a pipe", makePipe},
      {"a socket", makeSocket},
      {"a device, through a link", [](const QString& path) { return QFile::link("/dev/null", path); }},
      {"a link that leads nowhere", makeLinkLeadingNowhere},
      {"a link to itself", [](const QString& path) { return QFile::link(path, path); }},
      {"a link to a folder",
       [](const QString& path) { return QDir().mkpath(path + ".dir") && QFile::link(path + ".dir", path); }},
  };
}

// What the entry at `path` is: its type, where a link points, what a folder
// holds; "<none>" when there is none.
inline QString entryState(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("<none>");
  QString state = QString::number(st.st_mode & S_IFMT, 8);
  if (S_ISLNK(st.st_mode)) state += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
  if (S_ISDIR(st.st_mode))
    state += QStringLiteral(" [") + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',') +
             QStringLiteral("]");
  return state;
}

}  // namespace rtu::test
