/*
 * Tests SoftwareId: how a 24-bit draw maps to a 13-digit ID, the range of clock-seeded draws, and
 * how load and save use the store. load draws only when the ID's file is missing, writes what it
 * drew, and still returns the drawn ID when the folder cannot be made.
 */
#include "store/software_id.h"

#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace rtu {
namespace {

using testing::StoreTest;

TEST(SoftwareId, FormulaOverTheWholeRange) {
  struct Case {
    std::uint32_t k;
    const char* id;
  };
  // The pairs fit 10^12 + floor(k × 8·10^12 / 2^24). For example, k = 1 adds 476837.158…,
  // truncated to 476837, and k = 0xFFFFFF adds 7999999523162.
  const std::vector<Case> cases = {
      {0, "1000000000000"},
      {1, "1000000476837"},
      {2, "1000000953674"},
      {0x800000, "5000000000000"},
      {0xFFFFFE, "8999999046325"},
      {0xFFFFFF, "8999999523162"},
  };
  for (const Case& c : cases) EXPECT_EQ(SoftwareId::fromDraw(c.k), c.id) << c.k;
}

TEST(SoftwareId, ClockSeededDrawsAreThirteenDigitsInRange) {
  // Thirteen digits led by 1 to 8 is the span from kSmallest up to 8999999523162.
  const QRegularExpression digits("^[1-8][0-9]{12}$");
  QStringList seen;
  for (int i = 0; i < 200; ++i) {
    const QString id = SoftwareId::draw();
    ASSERT_TRUE(digits.match(id).hasMatch()) << id;
    const auto value = id.toULongLong();
    EXPECT_GE(value, SoftwareId::kSmallest);
    EXPECT_LE(value, SoftwareId::kLargest);
    seen << id;
  }
  seen.removeDuplicates();
  EXPECT_GT(seen.size(), 150) << "draws in quick succession differ";
}

class SoftwareIdStoreTest : public StoreTest {};

TEST_F(SoftwareIdStoreTest, DrawnWhenMissingNeverReplacedWhenPresent) {
  ASSERT_TRUE(store().ensureFolder());
  int draws = 0;
  const SoftwareId::Source source = [&draws] {
    ++draws;
    return 0xFFFFFFu;
  };
  EXPECT_EQ(SoftwareId::load(store(), source), "8999999523162");
  EXPECT_EQ(bytesOf("Text19(20).cck"), "8999999523162\r\n");
  EXPECT_EQ(SoftwareId::load(store(), source), "8999999523162");
  EXPECT_EQ(draws, 1);

  ASSERT_TRUE(SoftwareId::save(store(), "1234567890123"));
  EXPECT_EQ(SoftwareId::load(store(), source), "1234567890123");
  EXPECT_EQ(draws, 1);

  // An empty file counts as present, so load returns "" and leaves the file unchanged.
  put("Text19(20).cck", "");
  EXPECT_EQ(SoftwareId::load(store(), source), "") << "an existing file is not replaced";
  EXPECT_EQ(bytesOf("Text19(20).cck"), "");
}

TEST_F(SoftwareIdStoreTest, AnIdThatCannotBeStoredServesThisRunAllTheSame) {
  put("blocker", "x");
  // A plain file stands where a folder would be, so the store's folder cannot be made.
  const FieldStore blocked(QDir(path("blocker")).filePath("RTU SET"));  // a file as the root
  EXPECT_EQ(SoftwareId::load(blocked, [] { return 1u; }), "1000000476837");
  EXPECT_FALSE(blocked.exists(SoftwareId::kFileName));
}

}  // namespace
}  // namespace rtu
