#include "store/field_model.h"

#include <algorithm>

namespace rtu {
namespace {

// The line breaks of `text`: CR LF, a lone CR, a lone LF.
qsizetype countLineBreaks(QStringView text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') ++n;
    else if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) ++n;
  }
  return n;
}

// The index after the last line break of `text`; 0 when it holds none. A
// CR LF pair ends after its LF, and a CR at the end ends the text's line.
qsizetype endOfLastBreak(QStringView text) {
  for (qsizetype i = text.size(); i > 0; --i)
    if (text[i - 1] == u'\n' || text[i - 1] == u'\r') return i;
  return 0;
}

// The index after the line break that ends the line starting at `from`;
// -1 when that line is the last one.
qsizetype endOfLine(const QString& text, qsizetype from, bool& crLf) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      crLf = false;
      return i + 1;
    }
    if (text[i] == u'\r') {
      crLf = i + 1 < text.size() && text[i + 1] == u'\n';
      return i + (crLf ? 2 : 1);
    }
  }
  return -1;
}

}  // namespace

FieldModel::FieldModel(QObject* parent) : QObject(parent) {}

QString FieldModel::text(const QString& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? QString() : it->second.text;
}

void FieldModel::setText(const QString& name, const QString& value) {
  auto it = values_.find(name);
  if (it != values_.end() && it->second.text == value) return;
  values_[name] = Entry{value};
  emit valueChanged(name);
}

void FieldModel::appendText(const QString& name, const QString& tail, int maxLines, qsizetype maxChars) {
  if (tail.isEmpty() && !contains(name)) return;
  Entry& entry = values_[name];
  QString& text = entry.text;
  if (entry.lineBreaks < 0) {
    entry.lineBreaks = countLineBreaks(text);
    entry.lastBreakEnd = endOfLastBreak(text);
  }
  TextAppend change;
  change.tail = tail;
  change.joinsCrLf = text.endsWith(u'\r') && tail.startsWith(u'\n');
  if (const qsizetype end = endOfLastBreak(tail); end > 0) entry.lastBreakEnd = text.size() + end;
  text += tail;
  entry.lineBreaks += countLineBreaks(tail) - (change.joinsCrLf ? 1 : 0);

  // Whole lines from the front; the last line cut only when it alone is too
  // long, at its bound, without looking through the characters it keeps.
  qsizetype cut = 0;
  while ((maxLines > 0 && entry.lineBreaks + 1 > maxLines) || (maxChars > 0 && text.size() - cut > maxChars)) {
    bool crLf = false;
    const qsizetype next = cut < entry.lastBreakEnd ? endOfLine(text, cut, crLf) : -1;
    if (next < 0) {
      cut = text.size() - maxChars;
      if (text[cut].isLowSurrogate()) ++cut;
      break;
    }
    cut = next;
    --entry.lineBreaks;
    if (crLf) ++change.droppedCrLf;
  }
  entry.lastBreakEnd = std::max<qsizetype>(entry.lastBreakEnd - cut, 0);
  if (cut > 0) text.remove(0, cut);
  change.dropped = cut;
  if (tail.isEmpty() && cut == 0) return;
  emit valueAppended(name, change);
  emit valueChanged(name);
}

bool FieldModel::option(const QString& name) const { return text(name) == QLatin1String("True"); }

void FieldModel::setOption(const QString& name, bool selected) {
  setText(name, selected ? QStringLiteral("True") : QStringLiteral("False"));
}

int FieldModel::check(const QString& name) const { return text(name).trimmed() == QLatin1String("1") ? 1 : 0; }

void FieldModel::setCheck(const QString& name, int value) {
  setText(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool FieldModel::contains(const QString& name) const { return values_.count(name) != 0; }

QStringList FieldModel::names() const {
  QStringList out;
  for (const auto& [k, v] : values_) out << k;
  return out;
}

QString indexed(const QString& control, int index) {
  return control + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

}  // namespace rtu
