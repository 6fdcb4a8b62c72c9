// The option lists against their tables, and the IPv4 text helpers.
#include <gtest/gtest.h>

#include <QQmlListProperty>
#include <span>
#include <QTemporaryFile>
#include <utility>
#include <vector>

#include "OptionLists.h"
#include "foundation_qt/Ipv4Text.h"
#include "settings/CCommonManager.h"

namespace {

using NV = std::vector<std::pair<QString, int>>;

template <typename T>
std::vector<T*> items(QQmlListProperty<T> p) {
  std::vector<T*> out;
  for (qsizetype i = 0; i < p.count(&p); ++i) out.push_back(p.at(&p, i));
  return out;
}

NV nameValues(QQmlListProperty<CNameValue> p) {
  NV out;
  for (auto* e : items(p)) out.emplace_back(e->name(), e->value());
  return out;
}

class OptionLists : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(m.init(), 0); }
  CCommonManager m;
};

TEST_F(OptionLists, SharedListsComeFromTheOneTableAndTheChartsShareTheirEntries) {
  // No translation is installed: a name reads as its id.
  const auto shared = [](std::span<const options::NameValue> table) {
    NV out;
    for (const auto& e : table) out.emplace_back(QString::fromLatin1(e.id), e.value);
    return out;
  };
  EXPECT_EQ(nameValues(m.languageList()), shared(options::languageList()));
  EXPECT_EQ(nameValues(m.strechList()), shared(options::strechList()));
  EXPECT_EQ(nameValues(m.colorTempList()), shared(options::colorTempList()));
  EXPECT_EQ(nameValues(m.textPosList()), shared(options::textPosList()));
  auto mt = items(m.meaToolList());
  ASSERT_EQ(mt.size(), options::meaToolList().size());
  for (size_t i = 0; i < mt.size(); ++i) {
    EXPECT_EQ(mt[i]->type(), int(i));
    EXPECT_EQ(mt[i]->icon(), QString("qrc:/Icons/%1.svg").arg(options::meaToolList()[i].icon));
  }
  EXPECT_EQ(items(m.tabLayoutList()).size(), 8u);
  // The time chart offers the first three statistics, the X-Y chart the first two dimensions: the
  // same entry objects, owned by the manager.
  auto st = items(m.statsTypeList()), stTime = items(m.statsTypeListTime());
  auto dim = items(m.dimTypeList()), xy = items(m.dimTypeListXY());
  ASSERT_EQ(stTime.size(), 3u);
  ASSERT_EQ(xy.size(), 2u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stTime[i], st[i]);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(xy[i], dim[i]);
  for (auto* e : dim) EXPECT_EQ(e->parent(), &m);
}

TEST_F(OptionLists, BuiltOnceAndHelpers) {
  EXPECT_TRUE(m.built());
  EXPECT_EQ(m.init(), 0);
  EXPECT_EQ(items(m.languageList()).size(), 2u) << "a second init adds nothing";
  EXPECT_EQ(m.triggerName(0), "None");
  QTemporaryFile f;
  ASSERT_TRUE(f.open());
  EXPECT_TRUE(m.fileExists(f.fileName()));
  EXPECT_FALSE(m.fileExists(f.fileName() + ".missing"));
  ASSERT_NE(m.eenum(), nullptr);
  EXPECT_EQ(m.eenum()->parent(), &m);
  CCommonManager fresh;
  EXPECT_EQ(items(fresh.meaToolList()).size(), 0u);
}

TEST(Ipv4Text, PartsGoMostSignificantFirst) {
  EXPECT_EQ(ipv4FromString("192.168.1.20"), (192u << 24) | (168u << 16) | (1u << 8) | 20u);
  EXPECT_EQ(ipv4FromString("10.1"), (10u << 24) | (1u << 16));
  EXPECT_EQ(ipv4FromString("127.0.0.1"), 0x7F000001u);
  EXPECT_EQ(ipv4FromString("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_EQ(ipv4FromString("10.1x.7"), (10u << 24) | (1u << 16)) << "stops at a non-digit";
  EXPECT_EQ(ipv4FromString(""), 0u);
  EXPECT_EQ(ipv4ToString((192u << 24) | (168u << 16) | (1u << 8) | 20u), "192.168.1.20");
  EXPECT_EQ(ipv4ToString(0), "0.0.0.0");
}

TEST(Ipv4Text, APartAbove255MakesTheTextInvalid) {
  EXPECT_EQ(ipv4FromString("300.0.0.1"), 0u) << "not 44.0.0.1";
  EXPECT_EQ(ipv4FromString("1.2.3.256"), 0u);
  EXPECT_EQ(ipv4FromString("1.99999999999999999999.3.4"), 0u);
}

}  // namespace
