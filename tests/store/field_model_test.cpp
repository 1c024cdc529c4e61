#include "store/field_model.h"

#include <gtest/gtest.h>

namespace rtu {
namespace {

TEST(FieldModel, KeepsValuesByControlNameAndSignalsChanges) {
  FieldModel m;
  QStringList changed;
  QObject::connect(&m, &FieldModel::valueChanged, [&](const QString& n) { changed << n; });
  m.setText(indexed("Text19", 3), "abc");
  m.setOption("Option9(2)", true);
  m.setCheck("Check1(5)", 1);
  m.setText("Text19(3)", "abc");  // unchanged: no signal
  EXPECT_EQ(m.text("Text19(3)"), "abc");
  EXPECT_TRUE(m.option("Option9(2)"));
  EXPECT_EQ(m.value("Option9(2)"), "True");
  EXPECT_EQ(m.check("Check1(5)"), 1);
  EXPECT_EQ(m.text("missing"), "");
  EXPECT_EQ(changed, (QStringList{"Text19(3)", "Option9(2)", "Check1(5)"}));
}

}  // namespace
}  // namespace rtu
