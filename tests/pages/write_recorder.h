#pragma once

// The field files a page writes, in the order their writes completed: every
// write of the store renames a finished file over the old one, which inotify
// reports as one IN_MOVED_TO per file.

#include "store/field_spec.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace rtu::test {

class WriteRecorder {
 public:
  explicit WriteRecorder(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO);
  }
  ~WriteRecorder() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriteRecorder(const WriteRecorder&) = delete;
  WriteRecorder& operator=(const WriteRecorder&) = delete;

  bool ok() const { return fd_ >= 0; }

  // The names written since the last call, lower-cased (the store matches
  // names without regard to letter case).
  QStringList take() {
    QStringList names;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (const char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0) names << QString::fromUtf8(event->name).toLower();
        p += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int fd_;
};

// The file names of a table, lower-cased, in its order.
inline QStringList lowerNames(const FieldTable& fields) {
  QStringList names;
  for (const FieldSpec& field : fields) names << field.fileName.toLower();
  return names;
}

}  // namespace rtu::test
