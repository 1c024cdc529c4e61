#include "store/field_model.h"

namespace rtu {

FieldModel::FieldModel(QObject* parent) : QObject(parent) {}

QString FieldModel::text(const QString& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? QString() : it->second;
}

void FieldModel::setText(const QString& name, const QString& value) {
  auto it = values_.find(name);
  if (it != values_.end() && it->second == value) return;
  values_[name] = value;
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
