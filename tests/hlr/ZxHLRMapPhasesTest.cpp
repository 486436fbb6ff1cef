/*
 * Drives ZxHLRMap with scripted elements to check the order of its phases, its handling of
 * failures and its ownership of elements. Calculate runs split, project, pairwise split and
 * classify, each phase over the whole list before the next begins. The stubs write each call to a
 * shared log, and a count of live stubs shows at the end of a test whether the map deleted what it
 * held. The last test covers an empty map and how Initialise starts afresh and picks the kind of
 * view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hlr/ZxHLRMap.h"
#include "ZxTestMemoryFixture.h"

namespace
{
// Global, because stubs also write to it from their destructors, when the map that held them may
// be gone.
std::vector<std::string> g_log;
int g_alive = 0;

// An element whose phase answers are scripted and whose calls are logged as "<name>:<phase>".
class StubElement : public ZxHLRElement
{
public:
  StubElement(std::string name, bool solid = false, std::int16_t facing = 1) : name(std::move(name)), solid(solid), facing(facing)
  {
    ++g_alive;
  }
  ~StubElement() override
  {
    --g_alive;
    g_log.push_back(name + ":deleted");
  }
  bool IsSolidSource() const override { return solid; }
  std::int16_t GetFacing() const override { return facing; }
  // The part handed out through out is a new stub with facing 0, turned away from the viewer, and
  // passes to the map, which has to keep or delete it. Its name gets an apostrophe so that the log
  // tells it from its parent.
  int SplitAtSilhouette(ZxHLRMap*, ZxHLRElement*& out) override
  {
    g_log.push_back(name + ":split");
    out = splitOff ? new StubElement(name + "'", solid, 0) : nullptr;
    return splitStatus;
  }
  int ComputePseudo2D(ZxHLRMap*) override
  {
    g_log.push_back(name + ":project");
    return projectStatus;
  }
  int SplitWith(ZxHLRElement* other) override
  {
    // The cast holds because the tests put nothing but stubs into the map.
    g_log.push_back(name + ":with:" + static_cast<StubElement*>(other)->name);
    return withStatus;
  }
  int Classify(ZxHLRMap*, ZxMapPtrToPtr&) override
  {
    g_log.push_back(name + ":classify");
    return classifyStatus;
  }

  std::string name;
  bool solid = false;
  std::int16_t facing = 1;
  bool splitOff = false;
  int splitStatus = 0, projectStatus = 0, withStatus = 0, classifyStatus = 0;
};

class TestMap : public ZxHLRMap
{
public:
  // The map takes over the element and deletes it. The pointer returned serves to script the stub
  // before Calculate runs.
  StubElement* Add(StubElement* element)
  {
    m_elements.Add(element);
    return element;
  }
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    // A deleted element leaves a null slot behind, shown as "-", so the places of the others do
    // not shift.
    for (ZxHLRElement* e : m_elements)
      names.push_back(e == nullptr ? "-" : static_cast<StubElement*>(e)->name);
    return names;
  }
};

class MapPhases : public ZxTestMemoryFixture
{
protected:
  void SetUp() override
  {
    g_log.clear();
    g_alive = 0;
  }
  void TearDown() override
  {
    // Maps are locals of the test bodies and are gone by now, so a stub still alive was leaked and
    // a negative count means one was deleted twice.
    EXPECT_EQ(g_alive, 0);
    ZxTestMemoryFixture::TearDown();
  }
};
} // namespace

TEST_F(MapPhases, PhasesRunInOrderOverTheElements)
{
  {
    TestMap map;
    map.Add(new StubElement("a"));
    map.Add(new StubElement("b"));
    map.Add(new StubElement("c"));
    EXPECT_EQ(map.Calculate(), 0);
    // Each pair is visited once, with the earlier element asked to split with the later: three
    // elements make 3 * 2 / 2 = 3 pairs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:split", "b:split", "c:split", "a:project", "b:project", "c:project",
                                               "a:with:b", "a:with:c", "b:with:c", "a:classify", "b:classify",
                                               "c:classify"}));
    EXPECT_EQ(map.GetMapElements(), nullptr);  // no hider: no grid
    g_log.clear();
  }
  // The inner block ends the map's life first, so the log now holds just its deletions, in the
  // order of insertion.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:deleted", "b:deleted", "c:deleted"}));
}

TEST_F(MapPhases, FirstFailureStopsTheCalculation)
{
  // Element b is the one that fails. In the pair phase a:with:b asks a, so the failure comes only
  // at b:with:c, the last pair, and shows by the absence of any classify entry.
  const struct
  {
    int phase;  // 0 split, 1 project, 2 with, 3 classify
    std::vector<std::string> log;
  } cases[] = {
      {0, {"a:split", "b:split"}},
      {1, {"a:split", "b:split", "c:split", "a:project", "b:project"}},
      {2, {"a:split", "b:split", "c:split", "a:project", "b:project", "c:project", "a:with:b", "a:with:c",
           "b:with:c"}},
      {3, {"a:split", "b:split", "c:split", "a:project", "b:project", "c:project", "a:with:b", "a:with:c", "b:with:c",
           "a:classify", "b:classify"}},
  };
  for (const auto& c : cases)
  {
    g_log.clear();
    {
      TestMap map;
      map.Add(new StubElement("a"));
      StubElement* b = map.Add(new StubElement("b"));
      map.Add(new StubElement("c"));
      // Maps the phase number to the matching status of b. The 7 must come back unchanged from
      // Calculate.
      int* statuses[] = {&b->splitStatus, &b->projectStatus, &b->withStatus, &b->classifyStatus};
      *statuses[c.phase] = 7;
      EXPECT_EQ(map.Calculate(), 7);
      // Compared while the map is alive, so no deletions are in the log. Those of the case before
      // are removed by the clear at the top of the loop.
      EXPECT_EQ(g_log, c.log) << "phase " << c.phase;
    }
  }
}

TEST_F(MapPhases, SilhouettePhaseKeepsOrDropsTheParts)
{
  TestMap map;
  StubElement* open = map.Add(new StubElement("open"));
  open->splitOff = true;                                 // its back part is appended
  StubElement* solid = map.Add(new StubElement("solid", true));
  solid->splitOff = true;                                // a solid's back part is deleted at once
  map.Add(new StubElement("back", true, 0));            // a solid face turned away is deleted
  map.Add(new StubElement("front", true, 1));
  map.Add(new StubElement("sheet", false, 0));          // a face turned away of a sheet stays
  ASSERT_EQ(map.Calculate(), 0);
  // Only the part split from the open element survives, added behind all others. The solid element
  // keeps its own slot without its back part, and slot 2 is empty where the solid face turned away
  // was deleted.
  EXPECT_EQ(map.Names(), (std::vector<std::string>{"open", "solid", "-", "front", "sheet", "open'"}));
  // The appended part was not split again, and the deleted ones took part in nothing further.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "open':split"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "open':project"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "solid':deleted"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "back:deleted"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "back:project"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "front:with:sheet"), 1);
}

TEST_F(MapPhases, EmptyMapAndSecondInitialise)
{
  TestMap map;
  EXPECT_EQ(map.Calculate(), 0);
  ZxTArray<ZxgPolyLine*> lines;
  ZxTArray<int> tags;
  // A leftover value, to show that the tags are cleared even when there are no lines.
  tags.Add(3);
  EXPECT_EQ(map.GetHLRPolyLines(lines, &tags), 0);
  EXPECT_EQ(lines.GetCount(), 0u);
  EXPECT_EQ(tags.GetCount(), 0u);
  map.Add(new StubElement("a"));
  ZxMatrix view, projection;
  EXPECT_EQ(map.Initialise(view, projection, 2.0, 3.0), 0);
  // Initialise deletes the elements of the earlier use, so a map can be filled again.
  EXPECT_EQ(g_log.back(), "a:deleted");
  EXPECT_TRUE(map.Names().empty());
  EXPECT_FALSE(map.GetView().IsPerspective());
  EXPECT_EQ(map.DumpDebug(0), 0);
  // A projection matrix whose coefficient of z in w is zero is orthogonal, whatever else it holds.
  projection.m[0] = 3.0;
  projection.m[14] = -2.0;
  map.Initialise(view, projection, 1.0, 1.0);
  EXPECT_FALSE(map.GetView().IsPerspective());
  // Element 11 is the coefficient of z in w. It is the only change from the call before, so it
  // alone turns the view into a perspective one.
  projection.m[11] = -1.0;
  map.Initialise(view, projection, 1.0, 1.0);
  EXPECT_TRUE(map.GetView().IsPerspective());
}
